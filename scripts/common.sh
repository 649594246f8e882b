# Shared by ./run and ./run-tests: installs what is missing, then builds.
# shellcheck shell=bash

SORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SORVANE_BUILD=${SORVANE_BUILD:-$SORVANE_ROOT/build}

# What building and running the program and its tests needs on Debian 12.
SORVANE_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-serialport-dev fonts-dejavu-core)
# What the suite needs besides: making the Debian package and validating it,
# watching the demo's processes end, an X display and a Wayland compositor for
# the program's window, and D-Bus's launcher, which would start a session bus
# (and leave its files) for a program started outside a desktop session.
SORVANE_TEST_PACKAGES=(dpkg-dev file lintian desktop-file-utils appstream procps xvfb x11-utils
    weston qt6-wayland dbus-x11)

# ensure_packages PKG...: installs those that are not installed yet.
ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
        "${missing[@]}"
}

# program NAME: where the build puts the program NAME.
program() {
    echo "$SORVANE_BUILD/bin/$1"
}

# build_sorvane [TARGET...]: configures once, then builds those targets (all by
# default). SORVANE_SANITIZE=1 configures a new build folder with the address
# and undefined-behaviour sanitizers.
build_sorvane() {
    ensure_packages "${SORVANE_PACKAGES[@]}"
    local configure=(-G Ninja)
    [ "${SORVANE_SANITIZE:-0}" = 1 ] && configure+=(-DSORVANE_SANITIZE=ON)
    [ -f "$SORVANE_BUILD/build.ninja" ] ||
        cmake -S "$SORVANE_ROOT" -B "$SORVANE_BUILD" "${configure[@]}" >/dev/null
    local targets=()
    [ $# -gt 0 ] && targets=(--target "$@")
    cmake --build "$SORVANE_BUILD" "${targets[@]}"
}
