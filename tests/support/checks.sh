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
