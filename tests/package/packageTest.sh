#!/usr/bin/env bash
# Builds the Debian package from a build tree, unpacks it into a throwaway root and starts a
# headless level from the unpacked binary, from another directory and without options, so the
# installed copy finds its own files. Also: the menu entry and the AppStream record validate, the
# package's dependencies came from the linked libraries, and a binary with no asset tree beside it
# stops with one clear message.
# Usage: packageTest.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/out/zorvel_*.deb 2>/dev/null | head -1)
[[ -f "$deb" ]] || fail "no zorvel_*.deb was made"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0; do
    [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/zorvel usr/share/zorvel/zorvel.db usr/share/zorvel/texts.json \
         usr/share/applications/com.quarvit.Zorvel.desktop usr/share/metainfo/com.quarvit.Zorvel.metainfo.xml \
         usr/share/icons/hicolor/48x48/apps/com.quarvit.Zorvel.png \
         usr/share/icons/hicolor/512x512/apps/com.quarvit.Zorvel.png usr/share/doc/zorvel/copyright; do
    [[ -e "$root/$f" ]] || fail "the package lacks $f"
done
# Nothing outside /usr: removing the package leaves nothing but the player's own data.
outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[[ -z "$outside" ]] || fail "files outside /usr: $outside"

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/com.quarvit.Zorvel.desktop" || fail "desktop entry"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$root/usr/share/metainfo/com.quarvit.Zorvel.metainfo.xml" >"$work/as.log" 2>&1 ||
        { cat "$work/as.log" >&2; fail "metainfo"; }
fi

# A headless level from the unpacked binary, started from elsewhere, with its installed files.
cat >"$work/level.txt" <<'SCRIPT'
expectScene current gameScene
advance 3000
tapName wordCell1
advance 500
dump
SCRIPT
mkdir -p "$work/elsewhere" "$work/data"
(cd "$work/elsewhere" && "$root/usr/bin/zorvel" --headless --script "$work/level.txt" --level 1,2 \
    --data-dir "$work/data" >"$work/dump.json" 2>"$work/run.log") ||
    { cat "$work/run.log" >&2; fail "the installed game did not start a level"; }
grep -q '"wordCell1"' "$work/dump.json" || fail "no tiles in the level's dump"
[[ -f "$work/data/zorvel.db" ]] || fail "the level left no working database in the data directory"

# The same binary with no asset tree beside it names where it looked, in one message.
mkdir -p "$work/lonely/bin"
cp "$root/usr/bin/zorvel" "$work/lonely/bin/"
set +e
"$work/lonely/bin/zorvel" --headless --script "$work/level.txt" --data-dir "$work/data2" 2>"$work/lonely.log"
status=$?
set -e
[[ $status -ne 0 ]] || fail "a binary without its files started"
grep -q "$work/lonely/share/zorvel" "$work/lonely.log" || { cat "$work/lonely.log" >&2; fail "the message names no place"; }
[[ ! -e "$work/data2/zorvel.db" ]] || fail "a broken install touched the data directory"
echo "package test passed: $(basename "$deb")"
