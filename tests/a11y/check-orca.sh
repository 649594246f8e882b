#!/usr/bin/env bash
# Hears the panel as a blind user does: the built program on an X display of
# its own with a window manager, a session bus and an accessibility bus of its
# own, and Orca speaking through a speech-dispatcher whose one voice writes
# each text it is handed as a line of spoken.txt (and plays nothing). The
# program's COM 1 is a pseudo-terminal whose far end the telegram sender
# writes to; COM 2 names a device that is not there. Driven by keys alone:
# opening the port, F, P, Z and d telegrams with pauses, "Blocca  la
# ricezione", opening again, COM 2 chosen (COM 1 closes), COM 2 refused, and
# characters flowing into the box while it has the focus, and the cable
# pulled (the far end of the pseudo-terminal gone). The check passes
# only on what Orca said: every change of the lamps and of the port, once, in
# order, and no reading of the whole box again as characters arrive.
#   tests/a11y/check-orca.sh BUILD
# Everything it writes stays in BUILD/orca-check (spoken.txt is the
# transcript, kept until the next run); where this machine cannot run it, it
# says why in one line and checks nothing.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/tests/support/checks.sh"
build=$(cd "$1" && pwd)
work=$build/orca-check

if [ "${SORVANE_ORCA_INSIDE:-}" != 1 ]; then
    at_spi=/usr/libexec/at-spi-bus-launcher
    for tool in orca speech-dispatcher Xvfb openbox xdotool xprop dbus-run-session dbus-send socat; do
        command -v "$tool" >/dev/null || {
            echo "Orca check skipped: $tool is not installed"
            exit 0
        }
    done
    [ -x "$at_spi" ] || {
        echo "Orca check skipped: no $at_spi (at-spi2-core)"
        exit 0
    }
    /usr/bin/python3 -c "import pyatspi, speechd" 2>/dev/null || {
        echo "Orca check skipped: Orca's Python modules (pyatspi, speechd) do not load"
        exit 0
    }
    for binary in sorvane sorvane-sender; do
        [ -x "$build/bin/$binary" ] || fail "no $build/bin/$binary: build first"
    done
    rm -rf "$work"
    mkdir -p "$work"/{home,config,data,cache,tmp,run}
    chmod 700 "$work/run"
    # Nothing of the desktop the check runs in, and nothing outside its folder.
    unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY DISPLAY QT_QPA_PLATFORM \
        SESSION_MANAGER SPEECHD_ADDRESS
    export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
        XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/run TMPDIR=$work/tmp
    export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=0 LANG=C.UTF-8 LC_ALL=C.UTF-8
    export SORVANE_ORCA_INSIDE=1
    # A session bus of its own, ended with this script's session.
    exec dbus-run-session -- "$0" "$build"
fi

pids=()
cleanup() {
    local pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap cleanup EXIT

spoken=$work/spoken.txt
: >"$spoken"

start_xvfb "$work" 1280x1024x24
pids+=("$xvfb")

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
has_wm() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
until_true 30 has_wm || fail "openbox did not start: $(cat "$work/openbox.log")"

start_a11y_bus "$work" /usr/libexec/at-spi-bus-launcher
pids+=("$a11y_bus")

# speech-dispatcher with one output module, which writes what it is handed:
# the generic module with a command instead of a synthesizer, and libao's
# null driver, so that nothing reaches a sound card.
mkdir -p "$work/speechd/modules" "$work/speechd-log"
cat >"$work/speechd/speechd.conf" <<EOF
LogLevel 3
LogDir "$work/speechd-log"
AudioOutputMethod "libao"
DefaultModule spoken
AddModule "spoken" "sd_generic" "spoken.conf"
DefaultLanguage "it"
SymbolsPreproc "char"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "orca.dic"
SymbolsPreprocFile "orca-chars.dic"
EOF
cat >"$work/speechd/modules/spoken.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $spoken"
GenericDelimiters "~"
GenericMaxChunkLength 100000
GenericLanguage "it" "it" "utf-8"
GenericLanguage "en" "en" "utf-8"
AddVoice "it" "MALE1" "it"
AddVoice "en" "MALE1" "en"
DefaultVoice "it"
EOF
echo default_driver=null >"$HOME/.libao"
export SPEECHD_ADDRESS=unix_socket:$work/run/speechd.sock
speech-dispatcher -s -t 0 -C "$work/speechd" -S "$work/run/speechd.sock" \
    -P "$work/run/speechd.pid" -L "$work/speechd-log" >"$work/speechd.log" 2>&1 &
pids+=($!)
until_true 30 test -S "$work/run/speechd.sock" || fail "speech-dispatcher did not start: $(cat \
    "$work/speechd.log")"

# Orca with settings of its own: Italian voice, no echo of the keys typed.
mkdir -p "$work/orca"
/usr/bin/python3 - "$work/orca/user-settings.conf" <<'EOF'
import json, sys
voice = {"established": False, "family": {"name": "it", "lang": "it", "dialect": "", "variant": None}}
settings = {
    "general": {"enableSpeech": True, "speechServerFactory": "speechdispatcherfactory",
                "speechServerInfo": ["Default Synthesizer", "default"],
                "enableKeyEcho": False, "enableEchoByCharacter": False,
                "enableEchoByWord": False, "enableBraille": False,
                "enableSound": False, "voices": {"default": voice}},
    "keybindings": {}, "pronunciations": {}, "profiles": {
        "default": {"profile": ["Default", "default"], "voices": {"default": voice}}},
}
json.dump(settings, open(sys.argv[1], "w"), indent=1)
EOF
/usr/bin/python3 "$root/tests/a11y/orca-of-its-own.py" -u "$work/orca" \
    --debug-file "$work/orca-debug.txt" >"$work/orca.log" 2>&1 &
pids+=($!)
said_anything() { [ -s "$spoken" ]; }
until_true 60 said_anything || fail "Orca said nothing: $(tail -5 "$work/orca.log")"

# COM 1: a pseudo-terminal whose far end the sender writes to through socat.
socat pty,raw,echo=0,link="$work/com1" pty,raw,echo=0,link="$work/cable1" >"$work/socat.log" 2>&1 &
cable=$!
pids+=("$cable")
until_true 30 test -e "$work/com1" -a -e "$work/cable1" || fail "socat made no line: $(cat \
    "$work/socat.log")"
com1=$(readlink -f "$work/com1")

QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
    "$build/bin/sorvane" --com1 "$com1" --com2 "$work/no-such-com2" >"$work/program.log" 2>&1 &
app=$!
pids+=("$app")

# Orca's lines since the mark, numbered; hearing one moves the mark past it,
# so that the next phrase must come after it.
mark=0
set_mark() { mark=$(wc -l <"$spoken"); }
since_mark() { awk -v from="$mark" 'NR > from { print NR "\t" $0 }' "$spoken"; }
# said_line TEXT: the number of the line since the mark that is TEXT (Orca
# ends a phrase with a full stop); said PATTERN: of a line matching PATTERN.
said_line() { since_mark | awk -F '\t' -v t="$1" '$2 == t || $2 == t "." { print $1; exit }'; }
said() { since_mark | grep -E -- "^[0-9]+.$1" | head -n 1 | cut -f 1; }
found=
heard_by() { found=$("$@") && [ -n "$found" ]; }
failures=()
# hear TEXT WHAT: waits until Orca says TEXT as a line, else fails.
# hear_start TEXT WHAT: the same for a line that begins with TEXT.
hear() { hear_by said_line "$@"; }
hear_start() { hear_by said "$(sed 's/[][\.*^$]/\\&/g' <<<"$1")" "$2"; }
hear_by() {
    if until_true 20 heard_by "$1" "$2"; then
        mark=$found
        echo "heard: $3"
    else
        failures+=("not heard: $3 ($2)")
        echo "NOT HEARD: $3"
    fi
}
keys() { xdotool key --delay 100 "$@"; }
send() { "$build/bin/sorvane-sender" --device "$work/cable1" "$@"; }

until_true 30 heard_by said Sorvane || fail "Orca did not read the window: $(cat "$work/program.log")"
hear_start 'Dati ricevuti' 'the box, which has the focus'

echo "--- Ricevi i dati"
set_mark
keys Tab Tab
hear_start 'Ricevi i dati' 'the button, by Tab'
set_mark
keys space
hear 'COM 1 aperta' 'the port opened'

echo "--- F P Z d"
set_mark
send F*10 1500ms P*10 Z*10 d*10
hear 'Dispositivo 1 acceso' 'F: device 1 on'
hear 'Nessun comando' 'the lamps out after the pause'
hear 'Dispositivo 1 spento' 'P: device 1 off'
hear 'Dispositivo 2 acceso' 'Z: device 2 on'
hear 'Dispositivo 2 spento' 'd: device 2 off'
hear 'Nessun comando' 'the lamps out after the last telegram'

echo "--- Blocca  la ricezione"
set_mark
keys shift+Tab
hear_start 'Blocca' 'the button, by Shift+Tab'
set_mark
keys space
hear 'COM 1 chiusa' 'the port closed by Blocca'

echo "--- Ricevi i dati, then COM 2"
set_mark
keys Tab space
hear 'COM 1 aperta' 'the port opened again'
set_mark
keys Tab Tab Down # Esci, COM 1, COM 2
chosen=$mark
hear 'COM 1 chiusa' 'COM 1 closed by choosing COM 2'
mark=$chosen
hear_start 'COM 2' 'COM 2 chosen'
set_mark
keys shift+Tab space # Ricevi i dati, before COM 2 in the order of Tab
hear 'COM 2 non aperta, il dispositivo non esiste' 'COM 2 refused, with its reason'

echo "--- the box, while characters flow"
keys Tab Up shift+Tab shift+Tab space # COM 2, COM 1, Esci, Ricevi i dati: COM 1 opens
# Said before the focus moves on, which would cut it short.
hear 'COM 1 aperta' 'COM 1 opened after COM 2 was refused'
set_mark
keys shift+Tab shift+Tab # Blocca  la ricezione, the box
hear_start 'Dati ricevuti' 'the box, by Shift+Tab'
box_from=$mark
send F*20
hear 'Nessun comando' 'the lamps out after the last telegram'
# What Orca read of the box's text: lines of nothing but its characters.
box_text() { awk -v from="$box_from" 'NR > from' "$spoken" | LC_ALL=C grep -a -E $'^[FPZd\x16]+$'; }
box_lines=$(box_text | wc -l)
longest=$(box_text | awk '{ if (length > n) n = length } END { print n + 0 }')
echo "while 40 characters flowed into the box: $box_lines lines of its text spoken, the longest" \
    "$longest characters"
# The box held 80 characters before: only what arrived is read, never the
# whole box again.
[ "$longest" -lt 40 ] || failures+=("Orca read $longest characters of the box at once")

echo "--- the cable pulled"
set_mark
kill "$cable"
hear_start 'COM 1 chiusa, ' 'COM 1 lost, with its reason'

keys alt+F4 || true
until_true 30 has_ended "$app" || failures+=("the program did not end on Alt+F4")

echo "=== what Orca said (spoken.txt)"
cat "$spoken"

# Each change once, in the order it came, and nothing for a repeat, up to
# the box's part: there Orca reads the arriving characters as it goes, which
# may cut a notice short, as it would for a user.
news=$(head -n "$box_from" "$spoken" |
    grep -E '^(Dispositivo [12] (acceso|spento)|Nessun comando|COM [12] (aperta|chiusa|non aperta))' |
    sed 's/, .*//; s/\.$//' | paste -sd '|')
expected='COM 1 aperta|Dispositivo 1 acceso|Nessun comando|Dispositivo 1 spento|Dispositivo 2 acceso'
expected+='|Dispositivo 2 spento|Nessun comando|COM 1 chiusa|COM 1 aperta|COM 1 chiusa'
expected+='|COM 2 non aperta|COM 1 aperta'
[ "$news" = "$expected" ] || failures+=("the changes said were $news, not $expected")
# The options name their devices in words, never as paths read slash by slash.
grep -q -x -F "dispositivo pts ${com1#/dev/pts/}." "$spoken" ||
    failures+=("COM 1's device was not read as \"dispositivo pts ${com1#/dev/pts/}\"")
if grep -q ' barra dev barra' "$spoken"; then
    failures+=("a device's path was read slash by slash")
fi
if [ ${#failures[@]} -gt 0 ]; then
    printf 'FAIL: %s\n' "${failures[@]}" >&2
    exit 1
fi
echo "PASS: Orca said every change of the lamps and of the port"
