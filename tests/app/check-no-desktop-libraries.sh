#!/usr/bin/env bash
# The receiver without a window needs no desktop: none of the libraries that
# a window needs is among those it loads (Qt's GUI and widgets, X, Wayland,
# OpenGL), and QtCore and Qt Serial Port are.
#   check-no-desktop-libraries.sh PROGRAM
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
program=$1

libraries=$(ldd "$program") || fail "ldd cannot read $program"
echo "$libraries"
for wanted in libQt6Core libQt6SerialPort; do
    grep -q "$wanted\.so" <<<"$libraries" || fail "$program does not load $wanted"
done
desktop=$(grep -E 'libQt6(Gui|Widgets|OpenGL|XcbQpa|WaylandClient|DBus)|libX11|libxcb|libwayland|libGL|libEGL|libOpenGL|libxkbcommon|libfontconfig|libfreetype' <<<"$libraries" || true)
[ -z "$desktop" ] || fail "$program loads a desktop's libraries: $desktop"
echo "no desktop library"
