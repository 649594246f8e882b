#!/usr/bin/env bash
# The built program on a Wayland desktop without X: a headless compositor of
# its own, Qt's Wayland platform. The window must come up (its surface made a
# toplevel and committed) and the program end as through its close box.
#   check-wayland.sh PROGRAM
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
program=$1

work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-wayland.XXXXXX")
chmod 700 "$work"
compositor= app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$compositor" ] && kill "$compositor" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work
unset DISPLAY WAYLAND_SOCKET
weston --backend=headless-backend.so --socket=wayland-sorvane --idle-time=0 \
    >"$work/weston.log" 2>&1 &
compositor=$!
until_true 30 test -S "$work/wayland-sorvane" || fail "the compositor did not start: $(cat "$work/weston.log")"

# In a sanitizer build: what Qt's Wayland plugin leaves allocated at exit,
# once it is unloaded, is no leak of ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
# WAYLAND_DEBUG: the client's side of the protocol, to see the window made.
WAYLAND_DISPLAY=wayland-sorvane QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
    SORVANE_COM1=/nonexistent/sorvane-com1 HOME=$work "$program" >"$work/program.log" 2>&1 &
app=$!

shown() { grep -q 'xdg_toplevel@[0-9]*.set_title("Sorvane  300 bit/s")' "$work/program.log" &&
    grep -q 'wl_surface@[0-9]*.commit()' "$work/program.log"; }
until_true 30 shown || fail "no window came up: $(grep -v '^\[' "$work/program.log" | head -20)"
# Its handler for SIGTERM is in place once its event loop runs.
end_by_sigterm "$app" "$work/program.log"
app=
echo "PASS: the window came up on Wayland and the program ended with status 0"
