# The Debian packages made by `cpack -G DEB` in the build folder, one for
# each component of the install: sorvaned, the receiver without a window (its
# manual page and the recording service), for any machine; sorvane, the
# window (its menu entry, icons, manual page and AppStream metadata), for a
# desktop, with sorvaned beside it.
include(GNUInstallDirs)

set(SORVANE_MAINTAINER "The Sorvane developers <sorvane@example.org>"
    CACHE STRING "Who answers for the package, as Name <address>")

# Folders as Debian wants them whatever the umask of the one who packages.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/StagingPermissions.cmake")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorvane)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL receiver window)
set(CPACK_DEBIAN_PACKAGE_SOURCE sorvane)
set(CPACK_PACKAGE_VENDOR "The Sorvane developers")
# Each package's description begins with its own summary line: CPack puts a
# common one in front unless the common one is its own default.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_PACKAGE_CONTACT "${SORVANE_MAINTAINER}")
set(about_telegrams
    "Sorvane listens on a serial port (COM 1 or COM 2) at 300 bit/s for command
telegrams: a synchronisation character followed by a command that switches
one of two devices on or off.")

set(CPACK_DEBIAN_RECEIVER_PACKAGE_NAME sorvaned)
set(CPACK_DEBIAN_RECEIVER_DESCRIPTION
    "receiver of command telegrams on a serial line, without a window
${about_telegrams} This package holds sorvaned, which
receives without a window and records every change of what the panel shows,
one CSV line each, on standard output, in a file or, as a systemd service,
in the journal. It needs no desktop.
It only listens: it sends nothing on the line and keeps no settings.")

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME sorvane)
set(CPACK_DEBIAN_WINDOW_DESCRIPTION
    "receiver of command telegrams on a serial line
${about_telegrams} Its window, in Italian, shows every
received character and lights a lamp for the device last switched on or off.
It only listens: it sends nothing on the line and keeps no settings.")
# The window's package brings the receiver without a window with it.
set(CPACK_COMPONENT_WINDOW_DEPENDS receiver)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libmosquitto is loaded when a broker is asked for, so the shared libraries
# the programs link do not name it.
set(CPACK_DEBIAN_RECEIVER_PACKAGE_DEPENDS "libmosquitto1 (>= 2.0)")
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "libmosquitto1 (>= 2.0)")
# Qt's Wayland platform, so that the window is a Wayland one on a Wayland
# desktop. Recommended rather than required: without it the window still
# shows there through XWayland, and on X11 it is not needed at all.
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
