#!/usr/bin/env bash
# ./run's standard output is the program's alone: the script's own words, the
# package manager's and the build's go to standard error. Without root and
# without sudo, the missing packages are named in one line with the command
# that installs them, and the script stops.
#   check-script-output.sh SOURCE_ROOT PROGRAM WORK
# A copy of the scripts runs with the built program in its build folder; the
# build and the package tools are stand-ins that write on both outputs, as the
# real ones do, and nothing else is on the PATH (no sudo).
set -euo pipefail
source "$(dirname "$0")/../support/checks.sh"
source_root=$1
program=$2
work=$3
rm -rf "$work"
mkdir -p "$work/root/scripts" "$work/root/build/bin" "$work/bin"
cp "$source_root/run" "$work/root/"
cp "$source_root/scripts/common.sh" "$source_root/scripts/demo" "$work/root/scripts/"
cp "$program" "$work/root/build/bin/sorvane"
for tool in bash dirname grep cat; do
    ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
cat >"$work/bin/cmake" <<'TOOL'
#!/bin/bash
echo "ninja: no work to do."
echo "-- Build files have been written" >&2
TOOL
# Installed unless named in SORVANE_CHECK_MISSING.
cat >"$work/bin/dpkg-query" <<'TOOL'
#!/bin/bash
for word in $SORVANE_CHECK_MISSING; do [ "$word" = "${!#}" ] && exit 1; done
echo "install ok installed"
TOOL
cat >"$work/bin/apt-get" <<'TOOL'
#!/bin/bash
echo "Reading package lists... Done"
echo "apt-get $*" >>"$SORVANE_CHECK_WORK/apt-get.calls"
TOOL
cat >"$work/bin/id" <<'TOOL'
#!/bin/bash
echo "${SORVANE_CHECK_UID:?}"
TOOL
chmod +x "$work/bin"/{cmake,dpkg-query,apt-get,id}

# run_script UID MISSING ARGS...: ./run ARGS as that user, seen by the script,
# with those packages missing; stdout in out, stderr in err, status in $status.
run_script() {
    local uid=$1 missing=$2
    shift 2
    rm -f "$work/apt-get.calls"
    status=0
    env -i PATH="$work/bin" SORVANE_CHECK_UID="$uid" SORVANE_CHECK_MISSING="$missing" \
        SORVANE_CHECK_WORK="$work" SORVANE_COM1=/nonexistent/sorvane-com1 \
        XDG_CONFIG_HOME="$work/config" SORVANE_SYSTEM_CONFIG_DIR="$work/etc" \
        "$work/root/run" "$@" >"$work/out" 2>"$work/err" || status=$?
}

version=$("$program" --version)
for uid in 0 1000; do
    run_script "$uid" "" --version
    [ "$status" -eq 0 ] || fail "./run --version ended with $status: $(cat "$work/err")"
    [ "$(cat "$work/out")" = "$version" ] ||
        fail "./run --version printed more than the version: $(cat "$work/out")"
    grep -q "ninja: no work to do." "$work/err" || fail "the build's lines are not on standard error"
done
echo "PASS: ./run --version prints the version only; the build's lines go to standard error"

run_script 0 "" --no-window --record -
[ "$status" -eq 1 ] || fail "a missing device without a window ended with $status"
[ "$(head -n 1 "$work/out")" = "Data e ora,Dispositivo,Evento" ] ||
    fail "./run --record - does not start with the record's header: $(head -n 1 "$work/out")"
echo "PASS: ./run --no-window --record - > FILE starts with the record's header"

run_script 0 "qt6-base-dev fonts-dejavu-core" --version
[ "$(cat "$work/out")" = "$version" ] || fail "the install's lines reached standard output: $(cat "$work/out")"
grep -q "Installing: " "$work/err" || fail "the install is not told on standard error"
grep -q "Reading package lists" "$work/err" || fail "apt-get's lines are not on standard error"
echo "PASS: as root, the install's words go to standard error"

run_script 1000 "" --version
[ "$(cat "$work/out")" = "$version" ] || fail "an ordinary user with nothing missing did not get the version"
run_script 1000 "qt6-base-dev fonts-dejavu-core" --version
[ "$status" -eq 1 ] || fail "without sudo, a missing package ended with $status"
[ ! -s "$work/out" ] || fail "without sudo, something reached standard output: $(cat "$work/out")"
[ ! -e "$work/apt-get.calls" ] || fail "without sudo, apt-get ran: $(cat "$work/apt-get.calls")"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "without sudo, more than one line: $(cat "$work/err")"
grep -q "qt6-base-dev fonts-dejavu-core" "$work/err" || fail "the missing packages are not named: $(cat "$work/err")"
grep -q "as root" "$work/err" || fail "the line does not say to install as root: $(cat "$work/err")"
grep -q "apt-get install qt6-base-dev fonts-dejavu-core" "$work/err" ||
    fail "the line does not give the command: $(cat "$work/err")"
echo "PASS: without sudo, one line names the missing packages and the command, status 1"
rm -rf "$work"
