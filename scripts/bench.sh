#!/usr/bin/env bash
# Builds the benchmarks in Release (no sanitizers) and runs them: gradient
# fills, blending, slide-show transitions, project reading and audio decoding
# natively, then painting through the real window system and the start of a
# menu with a splash and the processor time of a slide show, of scrolling and
# animated text, of an animated GIF and of the music player playing, the
# 64-bit build under wine.
# Arguments go to the native benchmarks (for example --benchmark_filter=Blend).
# ORB_BUILD_ROOT (default "build") is where it builds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
out="${ORB_BUILD_ROOT:-build}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
bash scripts/install-deps.sh
[ -f "$out/bench/build.ninja" ] ||
  cmake -S . -B "$out/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORB_TESTS=OFF >/dev/null
cmake --build "$out/bench"
for b in project_read_bench grad_fill_bench blend_bench transition_bench html_layout_bench audio_decode_bench; do "$out/bench/bench/$b" "$@"; done

ORB_BUILD_ROOT="$out" bash scripts/build.sh win64:paint_bench >/dev/null
source scripts/wine-env.sh
orb_display
trap orb_display_stop EXIT
orb_wine_prefix
(cd /tmp && "$WINE" "$out/win64/paint_bench.exe")
ORB_BUILD_ROOT="$out" bash scripts/build.sh native:orbproj win64:menuhost,wininspect >/dev/null
orb_wine_server
python3 bench/win/splash_timeline.py "$out/native" "$out/win64"
python3 bench/win/slide_show_cpu.py "$out/native" "$out/win64"
python3 bench/win/scroll_text_cpu.py "$out/native" "$out/win64"
python3 bench/win/media_cpu.py "$out/native" "$out/win64"
