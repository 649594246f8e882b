#!/usr/bin/env bash
# Makes the Debian packages from a built tree, sorvaned and sorvane, and
# checks them as a desktop and Debian see them: the files each holds, their
# dependencies (none of a desktop for sorvaned), the stripped programs, the
# desktop entry, the AppStream metadata, and lintian.
#   check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)

# Our own folder: the suite runs in parallel and the build folder is shared.
work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack did not make the packages"; }

# package_file NAME: the one NAME_*.deb that cpack made.
package_file() {
    local debs=("$work/$1"_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one $1_*.deb, found: ${debs[*]}"
    echo "${debs[0]}"
}
# holds DEB EXPECTED: exactly these files, nothing left out and nothing extra.
holds() {
    local actual
    actual=$(dpkg-deb --fsys-tarfile "$1" | tar -t | grep -v '/$' | LC_ALL=C sort)
    diff <(echo "$2") <(echo "$actual") >&2 || fail "$(basename "$1") holds other files than expected"
}
# stripped DEB PROGRAM: the program in the package carries no symbols.
stripped() {
    local root=$work/root-$(basename "$1" .deb)
    dpkg-deb -x "$1" "$root"
    file -b "$root$2" | grep -q ', stripped' || fail "$2 is not stripped"
}

receiver=$(package_file sorvaned)
window=$(package_file sorvane)

# The receiver without a window: for any machine, no desktop's library.
echo "== $(basename "$receiver")"
holds "$receiver" "./lib/systemd/system/sorvane-record@.service
./usr/bin/sorvaned
./usr/share/doc/sorvaned/changelog.gz
./usr/share/doc/sorvaned/copyright
./usr/share/lintian/overrides/sorvaned
./usr/share/man/it/man1/sorvaned.1.gz
./usr/share/man/man1/sorvaned.1.gz"
depends=$(dpkg-deb -f "$receiver" Depends)
echo "Depends: $depends"
for lib in libqt6core6 libqt6serialport6 libc6; do
    [[ $depends == *"$lib "* ]] || fail "Depends lacks $lib: the shared libraries were not read"
done
[[ $depends == *"libmosquitto1 "* ]] || fail "Depends lacks libmosquitto1, which the broker loads"
for lib in libqt6gui6 libqt6widgets6 libqt6opengl6 libx11 libxcb libwayland libgl1 libegl1 \
    libopengl0 libxkbcommon libfontconfig libfreetype; do
    [[ $depends != *"$lib"* ]] || fail "Depends names $lib, a desktop's library"
done
[ -z "$(dpkg-deb -f "$receiver" Recommends)" ] || fail "the receiver recommends something"
stripped "$receiver" /usr/bin/sorvaned

# The window: for a desktop, with the receiver beside it.
echo "== $(basename "$window")"
holds "$window" "./usr/bin/sorvane
./usr/bin/sorvane-sender
./usr/share/applications/sorvane.desktop
./usr/share/doc/sorvane/changelog.gz
./usr/share/doc/sorvane/copyright
./usr/share/icons/hicolor/128x128/apps/sorvane.png
./usr/share/icons/hicolor/16x16/apps/sorvane.png
./usr/share/icons/hicolor/32x32/apps/sorvane.png
./usr/share/icons/hicolor/48x48/apps/sorvane.png
./usr/share/icons/hicolor/64x64/apps/sorvane.png
./usr/share/man/it/man1/sorvane-sender.1.gz
./usr/share/man/it/man1/sorvane.1.gz
./usr/share/man/man1/sorvane-sender.1.gz
./usr/share/man/man1/sorvane.1.gz
./usr/share/metainfo/org.sorvane.sorvane.metainfo.xml"
depends=$(dpkg-deb -f "$window" Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libqt6serialport6 libc6; do
    [[ $depends == *"$lib "* ]] || fail "Depends lacks $lib: the shared libraries were not read"
done
[[ $depends == *"sorvaned (= "* ]] || fail "the window's package does not bring sorvaned"
[[ $depends == *"libmosquitto1 "* ]] || fail "Depends lacks libmosquitto1, which the broker loads"
stripped "$window" /usr/bin/sorvane
stripped "$window" /usr/bin/sorvane-sender
root=$work/root-$(basename "$window" .deb)

echo "== desktop-file-validate"
report=$(desktop-file-validate "$root/usr/share/applications/sorvane.desktop" 2>&1) ||
    fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"

# The metainfo file alone, then with the desktop entry and icons beside it.
echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net --strict "$root/usr/share/metainfo/org.sorvane.sorvane.metainfo.xml" ||
    fail "appstreamcli validate"
appstreamcli validate-tree --no-net --strict "$root" || fail "appstreamcli validate-tree"

echo "== lintian"
# Lintian says it prefers not to run as root; it works the same. Its cache of
# what it read goes in our folder, which goes at the end.
TMPDIR=$work lintian --display-info --fail-on error,warning "$receiver" "$window" \
    2> >(grep -v 'root privileges' >&2) || fail "lintian reports an error or a warning"
echo "packages checked"
