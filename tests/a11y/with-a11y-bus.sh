#!/usr/bin/env bash
# Runs a test program where a screen reader would find it: on an X display of
# its own, with a session bus and the accessibility bus of its own, and Qt's
# accessibility on, so that every accessibility event the program makes goes
# out as it would to a screen reader (and to an update handler the test
# installs). Where this machine has not these, it says why and exits 77, which
# the suite counts as skipped.
#   with-a11y-bus.sh WORK PROGRAM [ARGUMENT...]
# Everything it writes stays in WORK, made afresh.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
at_spi=/usr/libexec/at-spi-bus-launcher

if [ "${SORVANE_A11Y_INSIDE:-}" != 1 ]; then
    work=$1
    for tool in Xvfb xprop dbus-run-session dbus-send; do
        command -v "$tool" >/dev/null || {
            echo "skipped: $tool is not installed"
            exit 77
        }
    done
    [ -x "$at_spi" ] || {
        echo "skipped: no $at_spi (at-spi2-core)"
        exit 77
    }
    rm -rf "$work"
    mkdir -p "$work"/{home,config,data,cache,tmp,run}
    chmod 700 "$work/run"
    unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY DISPLAY SESSION_MANAGER
    export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
        XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/run TMPDIR=$work/tmp \
        GSETTINGS_BACKEND=memory SORVANE_A11Y_INSIDE=1
    exec dbus-run-session -- "$0" "$@"
fi

work=$1
shift
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap cleanup EXIT

start_xvfb "$work" 1280x1024x24
pids+=("$xvfb")
start_a11y_bus "$work" "$at_spi"
pids+=("$a11y_bus")

status=0
QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" || status=$?
exit "$status"
