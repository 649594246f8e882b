# Shared by ./run and ./run-tests: installs what is missing, then builds.
# shellcheck shell=bash

SORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The preset of CMakePresets.json to build with: SORVANE_PRESET when set, else
# sanitize with SORVANE_SANITIZE=1, else default. A wish that the preset
# would not honour stops the script rather than being ignored.
if [ "${SORVANE_SANITIZE:-0}" = 1 ]; then
    SORVANE_PRESET=${SORVANE_PRESET:-sanitize}
    if [ "$SORVANE_PRESET" != sanitize ]; then
        echo "SORVANE_SANITIZE=1 builds with the sanitize preset, not $SORVANE_PRESET" >&2
        exit 2
    fi
fi
SORVANE_PRESET=${SORVANE_PRESET:-default}

# preset_folder: the build folder of SORVANE_PRESET, as CMakePresets.json
# names it.
preset_folder() {
    case $SORVANE_PRESET in
    default) echo "$SORVANE_ROOT/build" ;;
    *) echo "$SORVANE_ROOT/build-$SORVANE_PRESET" ;;
    esac
}
if [ -n "${SORVANE_BUILD:-}" ] && [ "$SORVANE_BUILD" != "$(preset_folder)" ]; then
    echo "the build folder is the preset's: $(preset_folder), not $SORVANE_BUILD" >&2
    exit 2
fi
SORVANE_BUILD=$(preset_folder)

# What building and running the program and its tests needs on Debian 12;
# systemd's pkg-config file names the folder of the system's services; Qt's
# lupdate and lrelease keep and make the Italian catalogue of the words
# outside the window.
SORVANE_PACKAGES=(cmake ninja-build g++ pkgconf systemd qt6-base-dev qt6-serialport-dev
    qt6-l10n-tools fonts-dejavu-core libmosquitto-dev)
# What the suite needs besides: making the Debian package and validating it,
# watching the demo's processes end, an X display and a Wayland compositor for
# the program's window, and D-Bus's launcher, which would start a session bus
# (and leave its files) for a program started outside a desktop session;
# socat for the pairs of virtual serial lines that most people make with it;
# a CSV reader, the time zones and systemd's checker for the record and its
# service; and for hearing the window as a blind user does, the screen reader
# Orca with its speech server, the accessibility bus, a window manager, a
# private session bus and a tool that presses keys; a broker and its clients
# for the panel on the network, and openssl for the authority and certificate
# of its TLS tests.
SORVANE_TEST_PACKAGES=(dpkg-dev file lintian desktop-file-utils appstream procps xvfb x11-utils
    weston qt6-wayland dbus-x11 socat python3 tzdata systemd
    orca speech-dispatcher speech-dispatcher-espeak-ng at-spi2-core python3-pyatspi openbox
    xdotool dbus-daemon mosquitto mosquitto-clients openssl)
# What the Windows build and its checks need, installed only by them: the
# MinGW cross compiler, Qt's host tools, the installer's compiler, wine, and
# an X display with a tool that finds the window on it.
SORVANE_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix qt6-base-dev-tools nsis wine wine64 xvfb
    xdotool icoutils python3 mosquitto mosquitto-clients)

# ensure_packages PKG...: installs those that are not installed yet. Its own
# words and apt's go to standard error: standard output is the program's.
# Without root and without sudo it says in one line what to install and how,
# and stops.
ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "Missing packages: ${missing[*]}; install them as root with:" \
                "apt-get install ${missing[*]}" >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}" >&2
    # Another install under way holds dpkg's lock: wait for it rather than fail.
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q >&2
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q \
        --no-install-recommends \
        "${missing[@]}" >&2
}

# program NAME: where the build puts the program NAME.
program() {
    echo "$SORVANE_BUILD/bin/$1"
}

# build_sorvane [TARGET...]: configures by the preset, then builds those
# targets (all by default). The preset is applied at every call, so that a
# folder configured before builds with the preset's settings, never its own.
# The build's lines go to standard error, as the script's own do.
build_sorvane() {
    ensure_packages "${SORVANE_PACKAGES[@]}"
    (cd "$SORVANE_ROOT" && cmake --preset "$SORVANE_PRESET" >&2)
    local targets=()
    [ $# -gt 0 ] && targets=(--target "$@")
    (cd "$SORVANE_ROOT" && cmake --build --preset "$SORVANE_PRESET" "${targets[@]}" >&2)
}
