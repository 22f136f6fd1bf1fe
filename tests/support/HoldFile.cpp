// hold_file.exe PATH SECONDS: holds PATH open the way a virus scanner or an
// indexer does (others may read and write it, not delete or replace it) for
// SECONDS, then lets it go; with "-" for SECONDS, until a line (or the end)
// comes on its input, so a test lets go when it has seen what it waits for.
// Prints "held" once the file is open, so a test knows when to go on; exits 1
// when the file can't be opened.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

int wmain(int argc, wchar_t* argv[])
{
    if (argc != 3) {
        std::fputs("usage: hold_file PATH SECONDS|-\n", stderr);
        return 2;
    }
    const HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot open the file: error %lu\n", GetLastError());
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    if (std::wcscmp(argv[2], L"-") == 0) {
        char line[16];
        std::fgets(line, sizeof line, stdin);
    } else {
        Sleep(static_cast<DWORD>(std::wcstod(argv[2], nullptr) * 1000.0));
    }
    CloseHandle(file);
    std::puts("released");
    return 0;
}
