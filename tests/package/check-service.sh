#!/usr/bin/env bash
# The recording service as the package installs it: systemd-analyze verify
# finds nothing to say of it, for a device as its instance, with the
# installed program that it starts; systemd-analyze security scores it below
# 4.0 with /proc left readable, and it is wanted by its device, so that it
# starts again when the adapter is plugged in again.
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

    echo "== systemd-analyze security --offline=true $name"
    # The overall exposure, 0 to 10, times ten: below 4.0.
    security=$(systemd-analyze security --offline=true --threshold=39 --root="$root" \
        "$name" 2>&1) || fail "systemd-analyze security: $(tail -n 1 <<<"$security")"
    tail -n 1 <<<"$security"
done

# The look at other programs that hold the line reads /proc/PID/fd.
! grep -Eq '^(ProtectProc=(invisible|noaccess)|ProcSubset=pid)' "$unit" ||
    fail "the unit hides /proc, where the look at other holders of the line reads"
grep -qx 'DeviceAllow=/dev/%I r' "$unit" || fail "the unit does not allow its own device"
grep -qx 'BindsTo=dev-%i.device' "$unit" || fail "the unit is not bound to its device"
grep -qx 'WantedBy=dev-%i.device' "$unit" ||
    fail "the unit is not wanted by its device: a replugged adapter would not start it again"

echo "service checked"
