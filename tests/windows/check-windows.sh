#!/usr/bin/env bash
# The Windows build, checked on this Linux machine with the Qt for Windows in
# ../shared/windows beside the checkout: cross-builds the windows preset and
# its installer, checks the program file's icon and version record, runs the
# Windows tests under wine, installs the program under wine and starts it on
# an X display of its own, with its COM ports on pseudo-terminals that this
# script holds. The window must come up, COM 1 (and COM 12, two digits) must
# open at 300 bit/s 8N1, a COM port that is not there must be refused with its
# reason on the standard error output, and "Esci" must end it with status 0.
# Built with the libmosquitto for Windows in ../shared/windows, the program
# must publish its panel to a mosquitto on 127.0.0.1, and refuse a credentials
# file that others may read.
#
# Every wine process runs inside in-private-dev, whose /dev holds none of the
# machine's serial ports: outside it wine gives COM1 to /dev/ttyS0, which may
# be the machine's console. Every COM link is checked before and after each
# run. Where that folder is missing, or in-private-dev cannot run (it needs
# root), this says so in one line and checks nothing.
#   tests/windows/check-windows.sh
# SORVANE_WINDOWS_SHARED names that folder elsewhere; SORVANE_WINDOWS_SHOT, a
# PNG file to save the window in once its port is open (with ImageMagick).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
shared=${SORVANE_WINDOWS_SHARED:-$root/../shared/windows}
source "$root/tests/support/checks.sh"
source "$root/scripts/common.sh"

if [ ! -f "$shared/qt-mingw.tar.xz" ] || [ ! -x "$shared/in-private-dev" ]; then
    echo "Windows checks skipped: no Qt for Windows in $shared"
    exit 0
fi
if [ "$(id -u)" -ne 0 ] || ! "$shared/in-private-dev" true 2>/dev/null; then
    echo "Windows checks skipped: wine runs only inside in-private-dev, which needs root"
    exit 0
fi
ensure_packages "${SORVANE_PACKAGES[@]}" "${SORVANE_WINDOWS_PACKAGES[@]}"

# The Qt for Windows, unpacked into the build's own folder when it is not
# there yet or the tarball is newer.
build=$root/build-windows
# unpacked NAME: ../shared/windows/NAME-mingw.tar.xz unpacked into the build's
# folder as NAME, when it is not there yet or the tarball is newer.
unpacked() {
    local tarball=$shared/$1-mingw.tar.xz
    if [ ! -f "$build/$1.unpacked" ] || [ "$tarball" -nt "$build/$1.unpacked" ]; then
        rm -rf "${build:?}/$1"
        mkdir -p "$build"
        tar -xJf "$tarball" -C "$build"
        touch "$build/$1.unpacked"
    fi
}
unpacked qt
export SORVANE_WINDOWS_QT=$build/qt
# The broker's library, where this folder has one: the program publishes.
mqtt=
if [ -f "$shared/mosquitto-mingw.tar.xz" ]; then
    unpacked mosquitto
    export SORVANE_WINDOWS_MOSQUITTO=$build/mosquitto
    mqtt=yes
fi

cd "$root"
cmake --preset windows >/dev/null
cmake --build --preset windows
# The version the program file and the installer carry: the project's.
project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$project_version" ] || fail "no project version in $build/CMakeCache.txt"
cpack --preset windows >/dev/null
installer=$build/sorvane-$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")-win64.exe
echo "Installer: ${installer#"$root"/} ($(stat -c %s "$installer") bytes)"

# The program file carries the window's icon and says what it is, in Italian.
exe=$build/bin/sorvane.exe
resources=$(wrestool -l "$exe")
grep -q 'language=1040 \[type=group_icon' <<<"$resources" || fail "no Italian icon: $resources"
grep -q 'language=1040 \[type=version' <<<"$resources" || fail "no Italian version: $resources"
# has_icon_sizes FILE WHAT: FILE's icon has a picture at every size Windows shows.
has_icon_sizes() {
    local icons size
    icons=$(wrestool -x -t14 "$1" | icotool -l -)
    for size in 16 24 32 48 256; do
        grep -q -- "--width=$size --height=$size" <<<"$icons" || fail "$2: no $size x $size icon: $icons"
    done
}
has_icon_sizes "$exe" "the program file"
version=$(wrestool -x --raw -t16 "$exe" | strings -el)
for entry in ProductName Sorvane ProductVersion "$project_version" FileVersion LegalCopyright 'Licenza MIT'; do
    grep -qx -- "$entry" <<<"$version" || fail "the version record lacks $entry: $version"
done
echo "PASS: the program file carries its icon (16, 24, 32, 48 and 256 pixels) and its version, in Italian"

# The installer has a version record of its own, in English and in Italian,
# and the program's icon.
resources=$(wrestool -l "$installer")
for language in 1033 1040; do
    grep -q "language=$language \[type=version" <<<"$resources" ||
        fail "the installer has no version record in language $language: $resources"
done
version=$(wrestool -x --raw -t16 "$installer" | strings -el)
for entry in ProductName Sorvane ProductVersion "$project_version" FileVersion CompanyName 'The Sorvane developers' \
    "Sorvane $project_version installer" "Installazione di Sorvane $project_version" 'MIT licence' 'Licenza MIT'; do
    grep -qx -- "$entry" <<<"$version" || fail "the installer's version record lacks $entry: $version"
done
has_icon_sizes "$installer" "the installer"
echo "PASS: the installer carries its own version record, in English and Italian, and the program's icon"

work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-windows.XXXXXX")
# Overrides are separated by semicolons: a comma would join the menu builder
# to the list before it, and leave it on.
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine makes the desktop's menu folders in the home and its server's folder in
# the temporary one: both of its own, so that it leaves nothing in the user's.
mkdir "$work/home" "$work/tmp"
export HOME=$work/home TMPDIR=$work/tmp XDG_CONFIG_HOME=$work/home/.config \
    XDG_DATA_HOME=$work/home/.local/share XDG_CACHE_HOME=$work/home/.cache
unset SORVANE_COM1 SORVANE_COM2 QT_QPA_PLATFORM WAYLAND_DISPLAY
in_private() { "$shared/in-private-dev" "$@"; }
links_checked() { "$shared/check-com-links" || fail "a COM link leads elsewhere than a pseudo-terminal"; }
app='' xvfb='' holders=() start_locale=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -d "$WINEPREFIX" ] && in_private wineserver -k 2>/dev/null
    [ ${#holders[@]} -gt 0 ] && kill "${holders[@]}" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The display comes first: wine's desktop process, started with the first
# wine process, draws every later window on its display.
start_xvfb "$work" 1024x768x24

in_private wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot: $(cat "$work/wineboot.log")"
links_checked
in_private ctest --preset windows || fail "the Windows tests failed under wine"
links_checked

# The installer speaks the system's language: English here (the Start menu's
# "Uninstall"), Italian below. /DESKTOP takes the desktop shortcut that it
# offers, unchosen, on its page of components.
LC_ALL=C.UTF-8 in_private wine "$installer" /S /DESKTOP || fail "the installer failed under wine"
folder="$WINEPREFIX/drive_c/Program Files/Sorvane"
for file in sorvane.exe Uninstall.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6SerialPort.dll \
    libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll platforms/qwindows.dll \
    styles/qwindowsvistastyle.dll imageformats/qico.dll LICENSE.txt Qt-LICENCE.txt \
    ${mqtt:+mosquitto.dll libssl-3-x64.dll libcrypto-3-x64.dll licences/mosquitto/LICENSE.txt licences/openssl/LICENSE.txt}; do
    [ -f "$folder/$file" ] || fail "the installer put no $file in $folder"
done
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Sorvane"
[ -f "$menu/Sorvane.lnk" ] || fail "no Start-menu entry: $(ls -R "$WINEPREFIX/drive_c/ProgramData")"
[ -f "$menu/Uninstall.lnk" ] || fail "no English uninstall entry: $(ls "$menu")"
desktop="$WINEPREFIX/drive_c/users/Public/Desktop/Sorvane.lnk"
[ -f "$desktop" ] || fail "no desktop shortcut: $(find "$WINEPREFIX/drive_c/users" -name '*.lnk')"
echo "PASS: the installer puts the program, Qt and its plugins in one folder, a Start-menu entry and the desktop shortcut asked for"
(cd "$folder" && find . -type f | sort | sed 's|^\./|  |')

# The entry among the installed programs: its size, folder and icon.
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sorvane'
entry=$(in_private wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r')
echo "$entry"
value_of() { awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' <<<"$entry"; }
[ "$(value_of DisplayName)" = "Sorvane $project_version" ] || fail "DisplayName: $entry"
[ "$(value_of DisplayVersion)" = "$project_version" ] || fail "DisplayVersion: $entry"
[ "$(value_of Publisher)" = "The Sorvane developers" ] || fail "Publisher: $entry"
[ "$(value_of InstallLocation)" = 'C:\Program Files\Sorvane' ] || fail "InstallLocation: $entry"
[ "$(value_of DisplayIcon)" = 'C:\Program Files\Sorvane\sorvane.exe,0' ] || fail "DisplayIcon: $entry"
size=$(($(value_of EstimatedSize)))
installed=$(du -sk --apparent-size "$folder" | cut -f1)
((size > installed * 9 / 10 && size < installed * 11 / 10)) ||
    fail "EstimatedSize $size KiB, where the folder holds $installed KiB"
echo "PASS: the uninstall entry has its size ($size KiB), its folder and the program's icon"
program=$folder/sorvane.exe

# --list-ports: what the system lists, and what COM 1 and COM 2 stand for.
in_private wine "$program" --list-ports >"$work/list.crlf" 2>&1 || fail "--list-ports: $(cat "$work/list.crlf")"
tr -d '\r' <"$work/list.crlf" >"$work/list.out" # Windows ends its lines with CR LF
grep -qx 'COM 1: COM1' "$work/list.out" || fail "--list-ports: $(cat "$work/list.out")"
cat "$work/list.out"

# hold_pty NAME: a pseudo-terminal held by this script as NAME's line; its
# device in $pty.
hold_pty() {
    python3 "$root/tests/windows/hold-pty.py" >"$work/$1.pty" &
    holders+=($!)
    until_true 10 test -s "$work/$1.pty" || fail "no pseudo-terminal for $1"
    pty=$(head -n 1 "$work/$1.pty")
}
# start NAME ARG...: the installed program, NAME its logs' name.
start() {
    local name=$1
    shift
    links_checked
    in_private env ${start_locale:+LC_ALL=$start_locale} wine "$program" "$@" \
        >"$work/$name.out" 2>"$work/$name.err" &
    app=$!
    until_true 60 has_window || fail "no window \"Sorvane  300 bit/s\": $(cat "$work/$name.err")"
}
window_id() { xdotool search --name '^Sorvane  300 bit/s$' 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window_id)" ]; }
# press LEFT TOP WIDTH HEIGHT: a click in the middle of the control that the
# form places there, in twips, at wine's 96 dots an inch.
press() {
    xdotool mousemove --window "$(window_id)" $((($1 + $3 / 2) * 96 / 1440)) \
        $((($2 + $4 / 2) * 96 / 1440)) click 1
}
press_receive() { press 3360 2760 1572 732; } # "Ricevi i dati"
# "Esci" ends the program, with status 0.
press_quit() {
    local status=0
    press 7440 2760 1572 732
    until_true 30 has_ended "$app" || fail "the program still runs 30 s after Esci"
    wait "$app" || status=$?
    app=
    [ "$status" -eq 0 ] || fail "Esci ended the program with status $status"
    links_checked
}
# at_300_8n1 DEVICE: the line is set as the program sets it, seen from this
# side of the cable.
at_300_8n1() {
    local settings
    settings=$(stty -F "$1" -a | tr ' ;' '\n')
    grep -qx 300 <<<"$settings" || return 1
    for flag in cs8 -parenb -cstopb cread clocal; do
        grep -qx -- "$flag" <<<"$settings" || return 1
    done
}
# opens_at_300 NAME DEVICE ARG...: NAME, mapped to DEVICE, opens at 300 8N1
# on "Ricevi i dati", as COM 1.
opens_at_300() {
    local name=$1 device=$2
    shift 2
    ln -sf "$device" "$WINEPREFIX/dosdevices/${name,,}"
    start "$name" "$@"
    press_receive
    until_true 20 at_300_8n1 "$device" ||
        fail "$name is not at 300 8N1: $(stty -F "$device" -a | head -n 2) $(cat "$work/$name.err")"
}

hold_pty com1
opens_at_300 COM1 "$pty"
echo "PASS: the window comes up, and COM 1 opens at 300 bit/s 8N1"
if [ -n "${SORVANE_WINDOWS_SHOT:-}" ] && command -v import >/dev/null; then
    import -window "$(window_id)" "$SORVANE_WINDOWS_SHOT"
fi
press_quit
echo "PASS: Esci ends the program with status 0"

hold_pty com12
opens_at_300 COM12 "$pty" --com1 COM12
press_quit
echo "PASS: --com1 COM12 opens COM12 at 300 bit/s 8N1"

[ ! -e "$WINEPREFIX/dosdevices/com5" ] || fail "COM5 is mapped"
start_locale=it_IT.UTF-8 # its reason on standard error in Italian
start missing --com1 COM5
start_locale=
press_receive
refused() { grep -q 'Impossibile aprire COM5: il dispositivo non esiste' "$work/missing.err"; }
until_true 20 refused || fail "COM5 was not refused as missing: $(cat "$work/missing.err")"
cat "$work/missing.err"
press_quit
echo "PASS: a COM port that is not there is refused with its reason"

if [ -n "$mqtt" ]; then
    # The panel on a broker of this machine, as a Windows user's program
    # reaches one: online once it runs, the port closed until "Ricevi i dati".
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    printf 'listener %s 127.0.0.1\nallow_anonymous true\nlog_dest stderr\n' "$port" >"$work/mosquitto.conf"
    [ "$(id -u)" -ne 0 ] || printf 'user root\n' >>"$work/mosquitto.conf"
    mosquitto -c "$work/mosquitto.conf" >"$work/mosquitto.log" 2>&1 &
    holders+=($!)
    until_true 10 mosquitto_pub -h 127.0.0.1 -p "$port" -t ready -n 2>/dev/null || fail "mosquitto: $(cat "$work/mosquitto.log")"
    retained() { timeout 5 mosquitto_sub -h 127.0.0.1 -p "$port" -t "sorvane/+/$1" -C 1 -W 3 2>/dev/null; }
    hold_pty broker
    ln -sf "$pty" "$WINEPREFIX/dosdevices/com1"
    start broker --mqtt "mqtt://127.0.0.1:$port"
    online() { [ "$(retained status)" = online ]; }
    until_true 30 online || fail "the program is not online on the broker: $(cat "$work/broker.err")"
    [ "$(retained port)" = closed ] || fail "the port is not closed on the broker: $(retained port)"
    press_receive
    opened() { [ "$(retained port)" = open ]; }
    until_true 20 opened || fail "the open port is not on the broker: $(cat "$work/broker.err")"
    press_quit
    offline() { [ "$(retained status)" = offline ]; }
    until_true 10 offline || fail "the program left the broker without saying offline"
    echo "PASS: the panel is on the broker: online, the port closed and then open, offline after Esci"

    # A credentials file that others may read is refused before anything
    # starts, by what Windows says of who may read it.
    printf 'username = panel\npassword = secret\n' >"$WINEPREFIX/drive_c/credentials.txt"
    chmod 604 "$WINEPREFIX/drive_c/credentials.txt"
    links_checked
    status=0
    in_private wine "$program" --mqtt "mqtt://127.0.0.1:$port" --mqtt-credentials 'C:\credentials.txt' \
        >"$work/credentials.out" 2>"$work/credentials.err" || status=$?
    [ "$status" = 2 ] || fail "a credentials file others may read ended with status $status: $(cat "$work/credentials.err")"
    grep -q 'altri utenti possono leggerlo' "$work/credentials.err" ||
        fail "a credentials file others may read was refused as: $(cat "$work/credentials.err")"
    iconv -f cp1252 -t utf-8 "$work/credentials.err" # the system's code page, as wine has it
    # Readable by its owner alone, it logs the program in (the last status
    # said offline, after Esci above).
    chmod 600 "$WINEPREFIX/drive_c/credentials.txt"
    start private --mqtt "mqtt://127.0.0.1:$port" --mqtt-credentials 'C:\credentials.txt'
    until_true 30 online || fail "with a private credentials file, not online: $(cat "$work/private.err")"
    press_quit
    echo "PASS: a credentials file that others may read is refused with status 2; one of its owner's alone is used"
else
    # Built without a libmosquitto for Windows, the program says so of --mqtt
    # and ends, before any window or port.
    links_checked
    status=0
    in_private wine "$program" --mqtt mqtt://127.0.0.1 >"$work/mqtt.out" 2>"$work/mqtt.err" || status=$?
    [ "$status" = 2 ] || fail "--mqtt without MQTT ended with status $status: $(cat "$work/mqtt.err")"
    grep -q 'has no MQTT' "$work/mqtt.err" || fail "--mqtt without MQTT said: $(cat "$work/mqtt.err")"
    echo "PASS: a build without MQTT refuses --mqtt in one line, with status 2"
fi

# The uninstaller takes the program, Qt and the Start menu's entry away.
in_private wine "$folder/Uninstall.exe" /S || fail "the uninstaller failed under wine"
uninstalled() { [ ! -e "$folder/sorvane.exe" ] && [ ! -e "$menu/Sorvane.lnk" ]; }
until_true 60 uninstalled || fail "still installed after the uninstaller: $(ls -R "$folder" "$menu")"
in_private wineserver -w # the uninstaller's copy has ended
if [ -d "$folder" ]; then
    left=$(find "$folder" -type f)
    [ -z "$left" ] || fail "the uninstaller left $left"
fi
[ ! -e "$desktop" ] || fail "the uninstaller left the desktop shortcut"
echo "PASS: the uninstaller removes what the installer put there"

# In Italian, as an Italian system has it; then nothing is left of it, not
# even once the uninstaller's temporary copy has gone with a restart.
LC_ALL=it_IT.UTF-8 in_private wine "$installer" /S || fail "the installer failed under wine in Italian"
[ -f "$menu/Disinstalla.lnk" ] || fail "no Italian uninstall entry: $(ls "$menu")"
[ ! -e "$desktop" ] || fail "a desktop shortcut nobody asked for"
echo "PASS: the installer speaks Italian on an Italian system, and makes no desktop shortcut unasked"
LC_ALL=it_IT.UTF-8 in_private wine "$folder/Uninstall.exe" /S || fail "the uninstaller failed under wine"
until_true 60 uninstalled || fail "still installed after the Italian uninstaller: $(ls -R "$folder" "$menu")"
in_private wineserver -w
in_private wineboot -r >"$work/restart.log" 2>&1 || fail "wine did not restart: $(cat "$work/restart.log")"
in_private wineserver -w
for key in "$uninstall_key" 'HKLM\Software\The Sorvane developers' 'HKCU\Software\The Sorvane developers'; do
    ! in_private wine reg query "$key" >/dev/null 2>&1 || fail "the registry still has $key"
done
left=$(find "$WINEPREFIX/drive_c" \( -path "$folder" -o -path "$menu" -o -iname '~nsu*' -o -iname '*sorvane*' \) -print)
[ -z "$left" ] || fail "left after uninstalling and a restart: $left"
echo "PASS: nothing is left after uninstalling: no file, no folder, no registry key, no temporary copy"

# Wine's menu builder stays off: no menu entry, desktop file or icon in the
# home, whose Exec= would start wine outside the private /dev.
made=$(find "$HOME" -path "$HOME/.cache" -prune -o \( -type f -o -type l \) -print)
[ -z "$made" ] || fail "wine wrote into its home: $made"
echo "PASS: wine wrote no menu entry, desktop file or icon into the home"
