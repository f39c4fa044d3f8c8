#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop reads from it: the
# game, its menu entry, its icons at every size and its software-centre description.
#   install_test.sh BUILD_DIR VERSION ICON_SIZE...
set -euo pipefail
build=$1
version=$2
shift 2

fail() {
  echo "install test: $*" >&2
  exit 1
}
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup --deps installs it)"
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

[[ -x $prefix/bin/sidecut ]] || fail "no bin/sidecut"
[[ $("$prefix/bin/sidecut" --version) == *"$version"* ]] || fail "bin/sidecut --version lacks $version"

entry=$prefix/share/applications/sidecut.desktop
[[ -f $entry ]] || fail "no share/applications/sidecut.desktop"
desktop-file-validate "$entry" || fail "sidecut.desktop does not validate"
grep -qx 'Categories=Game;ArcadeGame;' "$entry" || fail "sidecut.desktop is not in Game;ArcadeGame;"
icon=$(sed -n 's/^Icon=//p' "$entry")

metainfo=$prefix/share/metainfo/org.sidecut.sidecut.metainfo.xml
[[ -f $metainfo ]] || fail "no share/metainfo/org.sidecut.sidecut.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "the metainfo file does not validate"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo file does not list $version"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_word() { od -An -tu1 -j"$2" -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }
for size in "$@"; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
  [[ -f $png ]] || fail "no ${size}x${size} icon named $icon"
  [[ $(od -An -c -j1 -N3 "$png" | tr -d ' ') == PNG ]] || fail "the ${size}x${size} icon is no PNG"
  [[ $(png_word "$png" 16) == "$size" && $(png_word "$png" 20) == "$size" ]] ||
    fail "the ${size}x${size} icon is $(png_word "$png" 16)x$(png_word "$png" 20)"
done
echo "install test: bin, menu entry, metainfo and $# icons in place"
