# The Debian package made by `cpack -G DEB` in the build folder.
include(GNUInstallDirs)

set(SORVANE_MAINTAINER "The Sorvane developers <sorvane@example.org>"
    CACHE STRING "Who answers for the package, as Name <address>")

# Folders as Debian wants them whatever the umask of the one who packages.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/StagingPermissions.cmake")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorvane)
set(CPACK_PACKAGE_VENDOR "The Sorvane developers")
set(CPACK_PACKAGE_CONTACT "${SORVANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "receiver of command telegrams on a serial line")
set(CPACK_PACKAGE_DESCRIPTION
    "Sorvane listens on a serial port (COM 1 or COM 2) at 300 bit/s for command
telegrams: a synchronisation character followed by a command that switches
one of two devices on or off. Its window, in Italian, shows every received
character and lights a lamp for the device last switched on or off.
It only listens: it sends nothing on the line and keeps no settings.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Wayland platform, so that the window is a Wayland one on a Wayland
# desktop. Recommended rather than required: without it the window still
# shows there through XWayland, and on X11 it is not needed at all.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
