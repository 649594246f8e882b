# What the suite's shell checks share.
# shellcheck shell=bash

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# until_true SECONDS COMMAND...: true once COMMAND is, false after SECONDS.
# The checks pass only on what they have seen happen: running out of time
# fails them.
until_true() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
}

# start_xvfb WORK SCREEN: an X server of its own on a free display number,
# which Xvfb says it took; its pid in $xvfb, the display exported as DISPLAY.
# An X server that has just ended may take the new one's display with it as
# it goes: a display that takes no client is started afresh.
start_xvfb() {
    local work=$1 displayfd attempt
    for attempt in 1 2 3; do
        exec {displayfd}>"$work/display"
        Xvfb -displayfd "$displayfd" -screen 0 "$2" -nolisten tcp >"$work/xvfb.log" 2>&1 &
        xvfb=$!
        exec {displayfd}>&-
        until_true 30 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        DISPLAY=:$(head -n 1 "$work/display")
        export DISPLAY
        until_true 10 xprop -root -display "$DISPLAY" >/dev/null 2>&1 && return 0
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    done
    fail "no X server took a client: $(cat "$work/xvfb.log")"
}

# start_a11y_bus WORK LAUNCHER: the accessibility bus on the session bus, as a
# desktop session starts it; the launcher's pid in $a11y_bus.
start_a11y_bus() {
    "$2" --launch-immediately >"$1/at-spi.log" 2>&1 &
    a11y_bus=$!
    until_true 30 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null 2>&1 || fail "no accessibility bus: $(cat "$1/at-spi.log")"
}

# handles PID SIGNAL...: whether the process has a handler of its own for each
# of these signals (names, as HUP), as /proc shows it: a signal sent from then
# on tests the program, not the default action, which ends any program.
handles() {
    local pid=$1 caught bits=0 signal
    shift
    for signal in "$@"; do
        bits=$((bits | 1 << ($(kill -l "$signal") - 1)))
    done
    caught=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null) || return 1
    [ -n "$caught" ] && (((0x$caught & bits) == bits))
}

# has_ended PID: the process runs no more (a zombie not reaped yet, or gone).
has_ended() {
    local state
    state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 0
    [ -z "$state" ] || [ "$state" = Z ]
}

# end_by_sigterm PID LOG: once the program (a child of this shell) handles
# SIGTERM, sends it and fails unless the program then ends, with status 0
# (LOG says why otherwise).
end_by_sigterm() {
    local pid=$1 log=$2 status=0
    until_true 30 handles "$pid" TERM || fail "the program does not handle SIGTERM"
    kill -TERM "$pid"
    until_true 60 has_ended "$pid" || fail "the program still runs 60 s after SIGTERM"
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "ended with status $status: $(grep -v '^\[' "$log" | tail -5)"
}
