#!/usr/bin/env bash
# The demo on a terminal of its own (a pseudo-terminal from `script`), ended in
# each way a user ends it: every process of the demo must be gone afterwards.
#   check-demo-ends.sh DEMO PROGRAM SENDER VERSION
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
demo=$1 program=$2 sender=$3 version=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-demo.XXXXXX")
# A terminal that has closed must not end the test when it is written to.
trap '' PIPE

# How long a step may take on a loaded machine. Running out of it fails the
# test: the test only passes on what it has seen happen.
patience=60

bash=$(command -v bash)
demo_pid= terminal_pid=
cleanup() {
    # Only what this test started: the demo's process group and its terminal.
    [ -n "$demo_pid" ] && pkill -KILL -g "$demo_pid" 2>/dev/null
    [ -n "$terminal_pid" ] && pkill -KILL -s "$(pgrep -P "$terminal_pid")" 2>/dev/null &&
        kill -KILL "$terminal_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# find_pids PGREP-ARGS...: sets `found` to the pids that pgrep finds, empty
# when it finds none; a pgrep that fails ends the test rather than read as none.
found=
find_pids() {
    found=$(pgrep "$@") && return 0
    [ $? -eq 1 ] || fail "pgrep $* failed"
    found=
}

# The program has its handlers for the signals that end it from its terminal:
# a signal from now on tests the program, not the default action, which ends
# any program, however it handles them.
program_ready() {
    find_pids -g "$demo_pid" -x "$(basename "$program")"
    [ -n "$found" ] && handles "$found" HUP INT TERM
}

# No process of the demo is left. One that has ended but not been reaped yet
# (a zombie) is no longer running; in any other state it is.
demo_ended() {
    local pid stat
    find_pids -g "$demo_pid"
    for pid in $found; do
        stat=$(cat "/proc/$pid/stat" 2>/dev/null) || continue # reaped meanwhile
        stat=${stat##*) }                                        # after the command's name
        case ${stat%% *} in
        Z | X) ;;
        *) return 1 ;;
        esac
    done
}

# run_case NAME: types the demo's command into an interactive shell on a new
# terminal, as a user does, and ends the demo as NAME says.
run_case() {
    local name=$1 keyboard shell
    mkfifo "$work/$name.keys"
    # A job of its own, so that Ctrl-C is not ignored in it; a shell that
    # reads no start-up files and keeps no history. `script` starts its
    # command through the user's $SHELL, which need not be bash nor replace
    # itself: the shell the demo is typed into is always bash's own process.
    set -m
    SHELL=$bash script -qfc "exec $bash --norc --noprofile +o history -i" /dev/null \
        <"$work/$name.keys" >"$work/$name.screen" 2>&1 &
    terminal_pid=$!
    set +m
    exec {keyboard}>"$work/$name.keys"
    until_true $patience pgrep -P "$terminal_pid" >/dev/null || fail "$name: no shell started"
    shell=$(pgrep -P "$terminal_pid")
    printf "'%s' '%s' '%s'\n" "$demo" "$program" "$sender" >&"$keyboard"
    # The shell runs the demo as a job of its own: a process group of its own.
    until_true $patience pgrep -P "$shell" >/dev/null || fail "$name: no demo started"
    demo_pid=$(pgrep -P "$shell")
    until_true $patience program_ready || {
        cat "$work/$name.screen" >&2
        fail "$name: no program ready to be ended from its terminal"
    }

    case $name in
    ctrl-c) printf '\003' >&"$keyboard" ;;
    terminal-closes) kill -KILL "$terminal_pid" ;;
    sigterm) kill -TERM "$demo_pid" ;;
    program-ends) pkill -TERM -g "$demo_pid" -x "$(basename "$program")" ;;
    esac
    if ! until_true $patience demo_ended; then
        pgrep -a -g "$demo_pid" >&2 || true
        fail "$name: the demo left processes running"
    fi
    # The shell leaves with its terminal; where that is still open, it is told to.
    printf 'exit\n' >&"$keyboard" 2>/dev/null || true
    exec {keyboard}>&-
    wait "$terminal_pid" 2>/dev/null || true
    demo_pid= terminal_pid=
    echo "$name: program, sender and demo ended"
}

for name in ctrl-c terminal-closes sigterm program-ends; do
    run_case "$name"
done

# The options after the demo's go to the program: one that ends it at once
# ends the demo, sender included.
out=$(timeout $patience "$demo" "$program" "$sender" --version) || fail "options: the demo failed"
[ "$(tail -n 1 <<<"$out")" = "sorvane $version" ] || fail "options: the program did not get --version: $out"
echo "options: handed on to the program"
