; Drizzlet's installer for Windows: a per-user install without administrator
; rights into %LOCALAPPDATA%\Programs\Drizzlet, a Start-menu entry, and an
; entry in "Apps & features" whose uninstaller removes the program and leaves
; the player's results (in %APPDATA%\Drizzlet) alone.
;
; scripts/release-windows builds it with makensis and these definitions:
;   VERSION   the game's version, such as 1.0
;   STAGE     the folder holding what the zip holds (drizzlet.exe, data\, ...)
;   LICENCES  one text file with every licence, shown before installing
;   FILES     an include file listing the installed files for the uninstaller
;   ICON      the game's icon, for the installer and the uninstaller
;   PICTURE   the welcome and finish pages' picture (164 x 314, tools/make_media)
;   SIZE_KB   what the installed files take, for "Apps & features"
;   OUTFILE   the installer to write
;
; Its pages speak English or Polish, as the system does.

; The game is 64-bit only, and so is its installer.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Drizzlet"

Name "Drizzlet ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Drizzlet"
BrandingText "Drizzlet ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "Drizzlet"
VIAddVersionKey /LANG=1033 "FileDescription" "Drizzlet ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 the Drizzlet developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PICTURE}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${PICTURE}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\drizzlet.exe"
!define MUI_FINISHPAGE_RUN_TEXT "$(PlayNow)"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCES}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first is the one for every other system language.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Polish"

LangString PlayNow ${LANG_ENGLISH} "Play Drizzlet now"
LangString PlayNow ${LANG_POLISH} "Zagraj teraz w Drizzlet"

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Drizzlet"
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The shortcut starts the game in its own folder.
  CreateShortcut "$SMPROGRAMS\Drizzlet.lnk" "$INSTDIR\drizzlet.exe" "" "$INSTDIR\drizzlet.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Drizzlet"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "the Drizzlet developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\drizzlet.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  ; Only the files the installer put there: results a portable.txt kept
  ; beside the program stay, and so does the folder then.
  !include "${FILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Drizzlet.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
