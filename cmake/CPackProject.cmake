# Read by cpack for every generator it runs. A .deb names its maintainer, who
# answers for it: there is no default to fall back on.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_DEBIAN_PACKAGE_MAINTAINER)
  message(FATAL_ERROR "The .deb needs a maintainer: configure with -DDRIZZLET_MAINTAINER=\"Name <address>\"")
endif()
