#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks it the way a user meets it: its
# metadata and file list, installed into a scratch root with dpkg, the desktop entry and the
# AppStream file validated, and the installed programs run.
# Usage: scripts/package-check.sh [BUILD_FOLDER]   (default: build, already configured)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
rm -f "$build"/vantrel_*.deb
# The two programs are all the package holds: the tests need not be built for it.
cmake --build "$build" --target vantrel vantrel-cli >/dev/null
(cd "$build" && cpack >package-cpack.txt 2>&1) || { cat "$build/package-cpack.txt"; exit 1; }
deb=$(ls "$build"/vantrel_"$version"_*.deb)
echo "package: $deb"

fail() { echo "package-check: $*" >&2; exit 1; }

# Metadata: the version of the project, libraries found by dpkg-shlibdeps, the licence named.
dpkg-deb --info "$deb" >"$build/package-info.txt"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6 libicu libxlsxwriter \
    libgeographiclib qt6-qpa-plugins; do
    grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
dpkg-deb -f "$deb" Description | grep -q 'GPL-3.0-or-later' || fail "no licence in Description"

# The file list.
dpkg-deb --contents "$deb" >"$build/package-contents.txt"
for path in ./usr/bin/vantrel ./usr/bin/vantrel-cli \
    ./usr/share/applications/vantrel.desktop \
    ./usr/share/metainfo/org.vantrel.vantrel.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/vantrel.svg \
    ./usr/share/icons/hicolor/48x48/apps/vantrel.png \
    ./usr/share/icons/hicolor/64x64/apps/vantrel.png \
    ./usr/share/icons/hicolor/128x128/apps/vantrel.png \
    ./usr/share/icons/hicolor/256x256/apps/vantrel.png \
    ./usr/share/doc/vantrel/copyright \
    ./usr/share/doc/vantrel/guide/index.md \
    ./usr/share/doc/vantrel/guide/licences.md; do
    grep -q " $path\$" "$build/package-contents.txt" || fail "package lacks $path"
done
if grep -E ' \./usr/bin/(tst_|bench_|.*_core_tests)' "$build/package-contents.txt"; then
    fail "test or benchmark programs in the package"
fi

# Installed by dpkg itself into an empty root: the package unpacks and registers cleanly.
# Its dependencies are those of this machine, checked by apt without installing anything.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# (The root has no other package, so dpkg's notes on missing dependencies go to a log.)
dpkg --root="$root" --force-depends --force-script-chrootless -i "$deb" \
    >"$build/package-dpkg.txt" 2>&1 || { cat "$build/package-dpkg.txt"; fail "dpkg -i failed"; }
dpkg --root="$root" -s vantrel | grep -q '^Status: install ok installed' || fail "not installed"
apt-get -s -q install "./$deb" >"$build/package-apt.txt" 2>&1 ||
    { cat "$build/package-apt.txt"; fail "apt cannot satisfy the dependencies"; }

# Errors fail; a hint (Science and Education are both main categories, as intended) does not.
desktop-file-validate "$root/usr/share/applications/vantrel.desktop" | { grep -v ': hint: ' || true; }
desktop-file-validate "$root/usr/share/applications/vantrel.desktop" >/dev/null
grep -q '^Name\[zh_CN\]=' "$root/usr/share/applications/vantrel.desktop" ||
    fail "no Chinese name in the desktop entry"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.vantrel.vantrel.metainfo.xml"
for size in 48 64 128 256; do
    file "$root/usr/share/icons/hicolor/${size}x${size}/apps/vantrel.png" |
        grep -q "PNG image data, $size x $size" || fail "icon ${size}x${size} is not that size"
done

# The installed programs run from the installed files.
cli="$root/usr/bin/vantrel-cli"
[ "$("$cli" --version)" = "vantrel-cli $version" ] || fail "--version is not $version"
"$cli" --help | grep -q "^vantrel-cli $version" || fail "--help does not start with the version"
# The desktop's command starts the program, which stays up until it is closed.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/vantrel.desktop")
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/$exec_line" >/dev/null 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "the program did not keep running (status $status)"

echo "package-check: $(basename "$deb") $(du -k "$deb" | cut -f1) KiB, all checks passed"
