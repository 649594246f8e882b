#!/usr/bin/env bash
# The recording service as the package installs it: systemd-analyze verify
# finds nothing to say of it, for a device as its instance, with the
# installed program that it starts.
#   check-service.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
build=$(cd "$1" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-service.XXXXXX")
trap 'rm -rf "$work"' EXIT
root=$work/root

DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }
unit=$root/lib/systemd/system/sorvane-record@.service
[ -f "$unit" ] || fail "no $unit installed"

# The targets that every service is ordered against come from the system;
# the service and the program from the package.
mkdir -p "$root/usr/lib/systemd/system"
cp /lib/systemd/system/*.target "$root/usr/lib/systemd/system/"

# A device as the instance, and an adapter named by its link in
# /dev/serial/by-id, escaped as systemd-escape --path makes it.
for instance in ttyUSB0 "$(systemd-escape --path /serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0)"; do
    name="sorvane-record@$instance.service"
    echo "== systemd-analyze verify $name"
    # The manual page it names is in the package; man need not be installed.
    report=$(systemd-analyze verify --man=no --root="$root" "$name" 2>&1) ||
        fail "systemd-analyze verify: $report"
    [ -z "$report" ] || fail "systemd-analyze verify: $report"
done

echo "service checked"
