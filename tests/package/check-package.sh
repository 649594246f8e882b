#!/usr/bin/env bash
# Makes the Debian package from a built tree and checks it as a desktop and
# Debian see it: the files it holds, its dependencies, the stripped program,
# the desktop entry, the AppStream metadata, and lintian.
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
    { cat "$work/cpack.log" >&2; fail "cpack did not make the package"; }
debs=("$work"/sorvane_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one sorvane_*.deb, found: ${debs[*]}"
deb=${debs[0]}
echo "== $(basename "$deb")"

# Exactly these files, nothing left out and nothing extra.
expected="./lib/systemd/system/sorvane-record@.service
./usr/bin/sorvane
./usr/share/applications/sorvane.desktop
./usr/share/doc/sorvane/changelog.gz
./usr/share/doc/sorvane/copyright
./usr/share/icons/hicolor/128x128/apps/sorvane.png
./usr/share/icons/hicolor/16x16/apps/sorvane.png
./usr/share/icons/hicolor/32x32/apps/sorvane.png
./usr/share/icons/hicolor/48x48/apps/sorvane.png
./usr/share/icons/hicolor/64x64/apps/sorvane.png
./usr/share/lintian/overrides/sorvane
./usr/share/man/it/man1/sorvane.1.gz
./usr/share/man/man1/sorvane.1.gz
./usr/share/metainfo/org.sorvane.sorvane.metainfo.xml"
actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | LC_ALL=C sort)
diff <(echo "$expected") <(echo "$actual") >&2 || fail "the package holds other files than expected"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libqt6serialport6 libc6; do
    [[ $depends == *"$lib "* ]] || fail "Depends lacks $lib: the shared libraries were not read"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
file -b "$root/usr/bin/sorvane" | grep -q ', stripped' || fail "the program is not stripped"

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
TMPDIR=$work lintian --display-info --fail-on error,warning "$deb" 2> >(grep -v 'root privileges' >&2) ||
    fail "lintian reports an error or a warning"
echo "package checked"
