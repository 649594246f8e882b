#!/usr/bin/env bash
# The built program, started as a user starts it, on an X display of its own
# and outside a desktop session (no session bus, no runtime folder): its window
# must carry the program's icon (_NET_WM_ICON), 32 × 32 and 16 × 16, and once
# it has ended as through its close box, it must have left no file behind.
#   check-x11.sh PROGRAM
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
program=$1

work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-icon.XXXXXX")
xvfb= app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" 1280x1024x24
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# A home and a temporary folder of its own, to see what it leaves there.
mkdir "$work/home" "$work/tmp"
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR
SORVANE_COM1=/nonexistent/sorvane-com1 HOME=$work/home TMPDIR=$work/tmp "$program" \
    >"$work/program.log" 2>&1 &
app=$!

window_id() { xwininfo -root -tree | awk '/"Sorvane  300 bit\/s"/ { print $1; exit }'; }
has_window() { [ -n "$(window_id)" ]; }
until_true 30 has_window ||
    fail "no window \"Sorvane  300 bit/s\" came up: $(cat "$work/program.log"; xwininfo -root -tree)"
id=$(window_id)
has_icon() { xprop -id "$id" _NET_WM_ICON | grep -q 'Icon ('; }
until_true 10 has_icon || true
icon=$(xprop -id "$id" _NET_WM_ICON)
echo "$icon" | grep -E '^_NET_WM_ICON|Icon \(' || true # what a user's desktop is given
echo "$icon" | grep -q 'Icon (32 x 32)' || fail "the window has no 32 x 32 icon: $icon"
echo "$icon" | grep -q 'Icon (16 x 16)' || fail "the window has no 16 x 16 icon: $icon"
echo "PASS: the running window carries its icon"

# Its handler for SIGTERM is in place once its event loop runs.
end_by_sigterm "$app" "$work/program.log"
app=

# A session bus that D-Bus started on its own would still run: end it.
for address in "$work"/home/.dbus/session-bus/*; do
    [ -f "$address" ] || continue
    pid=$(sed -n 's/^DBUS_SESSION_BUS_PID=//p' "$address")
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
done
# At 150 % (an X desktop that gives 144 dots per inch), the window's 9252 by
# 5232 twips are 925 by 523 pixels, rounded once: not 926 by 524, the 617 by
# 349 of 96 dots per inch scaled by 1.5.
SORVANE_COM1=/nonexistent/sorvane-com1 HOME=$work/home TMPDIR=$work/tmp QT_FONT_DPI=144 \
    "$program" >"$work/program-150.log" 2>&1 &
app=$!
until_true 30 has_window || fail "no window at 150 %: $(cat "$work/program-150.log")"
size=$(xwininfo -id "$(window_id)" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
[ "$size" = 925x523 ] || fail "at 150 % the window is $size, not 925x523"
echo "PASS: at 150 % the window is $size pixels, its twips rounded once"
end_by_sigterm "$app" "$work/program-150.log"
app=

left=$(find "$work/home" "$work/tmp" -mindepth 1)
[ -z "$left" ] || fail "files left behind: $left"
echo "PASS: ended with status 0, no file left in its home or its temporary folder"
