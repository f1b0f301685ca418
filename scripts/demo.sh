#!/usr/bin/env bash
# Builds menuhost and starts it on the demo menu in examples/demo, under wine64.
# Without a display it runs on a virtual one, saves a screenshot, closes the
# menu and ends; it fails, saying why, when no menu appears.
# Usage: scripts/demo.sh [tiled|shaped] [menuhost arguments, for example -p "Lumora demo menu - About"]
# ORB_BUILD_ROOT (default "build") is where it builds and runs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
out="${ORB_BUILD_ROOT:-build}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
demo=demo
if [ "${1:-}" = tiled ] || [ "${1:-}" = shaped ]; then
  demo=$1
  shift
fi
fail() {
  echo "demo: $*" >&2
  exit 1
}

bash scripts/install-deps.sh
# Only what the demo needs: the project tool, menuhost and the helper that finds its window.
ORB_BUILD_ROOT="$out" bash scripts/build.sh native:orbproj win64:menuhost,wininspect

run="$out/demo"
mkdir -p "$run"
"$out/native/orbproj" compile "examples/demo/$demo.txt" "$run/demo.orb"
cp "$out/win64/menuhost.exe" "$run/menuhost.exe"
# What the menu opens lies beside it, as on a disc.
cp -r examples/demo/disc/. "$run/"
# The music player plays through the audio library beside the program.
cp "$out/win64/audiere.dll" "$run/audiere.dll"
inspect="$out/win64/tests/win/wininspect.exe"

source scripts/wine-env.sh
own_display=true
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then own_display=false; fi
# The display comes before the first wine command: wine's desktop takes the
# display it was started with, and so do the windows of every later program.
orb_display || fail "no display, and no virtual one could be started (Xvfb)"
orb_wine_prefix || fail "the wine prefix $WINEPREFIX could not be made"
# Windows opens text files in Notepad; a fresh wine prefix knows how to open a
# "txtfile" but does not say that .txt is one. The demo's read-me button should
# open its document here as it would there.
timeout 60 "$WINE" reg add 'HKLM\Software\Classes\.txt' /ve /d txtfile /f >/dev/null 2>&1 || true

if ! $own_display; then
  cd "$run"
  exec "$WINE" menuhost.exe demo.orb "$@"
fi

# No display of the user's: show the menu on the virtual one, take its picture, close it.
menu=""
cleanup() {
  if [ -n "$menu" ] && kill -0 "$menu" 2>/dev/null; then kill "$menu" 2>/dev/null || true; fi
  orb_wine_stop
  orb_display_stop
}
trap cleanup EXIT
(cd "$run" && exec "$WINE" menuhost.exe demo.orb "$@") &
menu=$!
seen="$(timeout 90 "$WINE" "$inspect" TfrmMain 60000 || true)"
grep -q 'found=1' <<<"$seen" || fail "no menu window appeared within a minute"
shot="$run/screenshot.png"
import -display "$DISPLAY" -window root "$shot" || fail "the screenshot could not be taken"
# A menu that shows nothing leaves the screen black.
brightness="$(convert "$shot" -colorspace gray -format '%[fx:maxima]' info:)"
awk -v b="$brightness" 'BEGIN { exit !(b > 0) }' || fail "the screenshot $shot is all black: the menu drew nothing"
timeout 60 "$WINE" "$inspect" --close TfrmMain >/dev/null || true
for _ in $(seq 1 300); do
  kill -0 "$menu" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$menu" 2>/dev/null; then fail "the menu did not close when asked"; fi
wait "$menu" || fail "menuhost ended with an error"
menu=""
echo "No display here: the demo ran on a virtual one; see $shot"
