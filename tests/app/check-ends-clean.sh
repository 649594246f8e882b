#!/usr/bin/env bash
# The built program leaves nothing behind however early it ends, outside a
# desktop session (no session bus, no runtime folder given):
# - without a display, or with one where no X server runs, it says so in
#   one line and ends with status 1;
# - SIGTERM at once after the start, at whatever point it finds the program,
#   ends it and leaves nothing;
# - with TMPDIR naming a folder that does not exist, it makes no folder at
#   the root, and ends as through its close box.
#   check-ends-clean.sh PROGRAM PLUGIN_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
program=$1 plugins=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-ends.XXXXXX")
app=
cleanup() {
    [ "$BASHPID" = $$ ] || return 0 # not in a child that has not become the program yet
    [ -n "$app" ] && kill "$app" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/home" "$work/tmp"
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR DISPLAY WAYLAND_DISPLAY
export HOME=$work/home SORVANE_COM1=/nonexistent/sorvane-com1

left_behind() { find "$work/home" "$work/tmp" -mindepth 1; }

# No display named, or one named where no X server runs, no platform
# chosen: one line, status 1, nothing left.
free_display() {
    local n
    for ((n = 4200; ; n++)); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo ":$n"; return; }
    done
}
for display in "" "$(free_display)"; do
    status=0
    env -u QT_QPA_PLATFORM DISPLAY="$display" TMPDIR="$work/tmp" "$program" \
        >"$work/out" 2>"$work/err" || status=$?
    what="with DISPLAY='$display'"
    [ "$status" -eq 1 ] || fail "$what: status $status, not 1: $(cat "$work/err")"
    [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q '^sorvane: ' "$work/err" ||
        fail "$what, not one line on stderr: $(cat "$work/err")"
    [ -s "$work/out" ] && fail "$what, something on stdout: $(cat "$work/out")"
    [ -z "$(left_behind)" ] || fail "$what, files left behind: $(left_behind)"
    echo "PASS: $what: status 1, nothing left, and one line: $(cat "$work/err")"
done

# SIGTERM as soon as the program runs, and as soon as its runtime folder is
# there: before its handlers, the signal's own effect ends it, having made
# nothing yet; after them, it ends as through its close box.
real=$(readlink -f "$program")
runs() { [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$real" ]; }
has_runtime_folder() { compgen -G "$work/tmp/sorvane-runtime-*" >/dev/null; }
tries=20
for moment in runs has_runtime_folder; do
    well=0
    for ((try = 0; try < tries; try++)); do
        QT_QPA_PLATFORM=offscreen TMPDIR="$work/tmp" "$program" >"$work/out" 2>&1 &
        app=$!
        # At once: no pause between the looks.
        until $moment "$app" || has_ended "$app"; do :; done
        kill -TERM "$app" 2>/dev/null || true
        status=0
        wait "$app" || status=$?
        app=
        case $status in
        0) well=$((well + 1)) ;;
        143) [ $moment = runs ] || fail "killed by SIGTERM once its runtime folder was made" ;;
        *) fail "SIGTERM once it $moment: status $status: $(cat "$work/out")" ;;
        esac
        [ -z "$(left_behind)" ] ||
            fail "SIGTERM once it $moment, try $try: files left behind: $(left_behind)"
    done
    echo "PASS: SIGTERM once it $moment, $tries times: nothing left ($well ended through the close box)"
done

# A missing TMPDIR: no folder at the root while it runs, and status 0 at the end.
before=$(compgen -G '/sorvane-runtime-*' || true)
QT_QPA_PLATFORM=offscreen TMPDIR="$work/missing" QT_PLUGIN_PATH="$plugins" \
    QT_QPA_GENERIC_PLUGINS=pressreceive "$program" >"$work/out" 2>&1 &
app=$!
# Pressed "Ricevi i dati": the window is up, its runtime folder made.
until_true 30 grep -q 'Cannot open' "$work/out" || # the suite's English
    fail "the window did not come up: $(cat "$work/out")"
after=$(compgen -G '/sorvane-runtime-*' || true)
[ "$after" = "$before" ] || fail "a missing TMPDIR made a folder at the root: $after"
[ -e "$work/missing" ] && fail "a missing TMPDIR was made: $work/missing"
end_by_sigterm "$app" "$work/out"
app=
echo "PASS: a missing TMPDIR makes no folder at the root; ended with status 0"
