#!/usr/bin/env bash
# Builds what the chosen stages need and runs them; with no stage named, all of
# them, as CI does.
#   unit          native unit tests (sanitizers on) and the layering check
#   deliverables  the shipped 32-bit programs, checked from their files
#   win           the Windows tests under wine64 on a virtual display
#   e2e           menuhost and its companions started and looked at from outside
#   fuzz          a bounded run of every fuzzer (ORB_FUZZ_SECONDS each, default 60)
# Usage: scripts/test.sh [unit] [deliverables] [win] [e2e] [fuzz]
# ORB_BUILD_ROOT (default "build") is where the builds and the logs go. Ends
# with each stage's time and one line counting what passed and what failed.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
out="${ORB_BUILD_ROOT:-build}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
FUZZ_SECONDS="${ORB_FUZZ_SECONDS:-60}"
logs="$out/test-logs"
mkdir -p "$logs"

all_stages=(unit deliverables win e2e fuzz)
stages=("$@")
[ ${#stages[@]} -eq 0 ] && stages=("${all_stages[@]}")
for s in "${stages[@]}"; do
  [[ " ${all_stages[*]} " == *" $s "* ]] || { echo "unknown stage $s (stages: ${all_stages[*]})" >&2; exit 2; }
done
wants() { [[ " ${stages[*]} " == *" $1 "* ]]; }

passed=0
failed=0
stage_failed=()
timings=()
count() {  # stage, passed, failed
  passed=$((passed + $2))
  failed=$((failed + $3))
  echo "== $1: $2 passed, $3 failed"
  [ "$3" -eq 0 ] || stage_failed+=("$1")
}
stage_error() {  # a stage that could not run counts as one failure
  echo "== $1: could not run (see $2)"
  failed=$((failed + 1))
  stage_failed+=("$1")
}
stage_started=0
begin() { stage_started=$SECONDS; }
finish() { timings+=("$(printf '%-14s %4d s' "$1" $((SECONDS - stage_started)))"); }
summary() {
  echo "== times"
  printf '   %s\n' "${timings[@]}"
  printf '   %-14s %4d s\n' total "$SECONDS"
  [ ${#stage_failed[@]} -eq 0 ] || echo "failing stages: ${stage_failed[*]} (logs in $logs)"
  echo "$passed passed, $failed failed"
}

begin
bash scripts/install-deps.sh || { echo "install failed"; exit 1; }
finish install

configs=()
wants unit && configs+=(native)
wants deliverables && configs+=(win32)
{ wants win || wants e2e; } && configs+=(win64)
if [ ${#configs[@]} -gt 0 ]; then
  begin
  echo "== building ${configs[*]}"
  if ! ORB_BUILD_ROOT="$out" bash scripts/build.sh "${configs[@]}" >"$logs/build.log" 2>&1; then
    tail -40 "$logs/build.log"
    finish build
    stage_error build "$logs/build.log"
    summary
    exit 1
  fi
  finish build
fi

if wants unit; then
  begin
  (cd "$out/native" && ctest --output-on-failure -j "$(nproc)") >"$logs/unit.log" 2>&1
  line="$(grep -E 'tests passed, [0-9]+ tests failed out of' "$logs/unit.log" | tail -1)"
  if [ -n "$line" ]; then
    total="$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")"
    bad="$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$line")"
    count "unit tests" $((total - bad)) "$bad"
    [ "$bad" -eq 0 ] || grep -E '^\s*[0-9]+ - |Failure|Expected|Which is' "$logs/unit.log" | head -40
  else
    stage_error "unit tests" "$logs/unit.log"
  fi
  # Where each file sits tells its layer and whether it builds natively.
  if python3 tools/check_layers.py "$out/native/compile_commands.json" >"$logs/layers.log" 2>&1; then
    count "layering" 1 0
  else
    count "layering" 0 1
    head -20 "$logs/layers.log"
  fi
  finish unit
fi

if wants deliverables; then
  begin
  # No 32-bit program runs here: the shipped files are checked as files.
  bash scripts/check-deliverables.sh "$out/win32" >"$logs/deliverables.log" 2>&1
  grep -v '^ok: ' "$logs/deliverables.log"
  line="$(grep -E '^deliverables: ' "$logs/deliverables.log")"
  if [ -n "$line" ]; then
    count "deliverables" "$(awk '{print $2}' <<<"$line")" "$(awk '{print $4}' <<<"$line")"
  else
    stage_error "deliverables" "$logs/deliverables.log"
  fi
  finish deliverables
fi

# Bounded runs over the readers of untrusted bytes, one fuzzer after another
# on one core. Next to the wine stages, which mostly wait for windows, they
# run in the background and cost no time of their own.
fuzz_targets=(container_fuzz picture_fuzz audio_fuzz blocks_fuzz text_fuzz playlist_fuzz archive_fuzz html_fuzz)
fuzz_results="$logs/fuzz-results"
fuzz_build() {
  CC=clang CXX=clang++ cmake -S . -B "$out/fuzz" -G Ninja -DORB_FUZZ=ON -DORB_BENCH=OFF -DORB_TESTS=OFF \
    >"$logs/fuzz-build.log" 2>&1 && cmake --build "$out/fuzz" --target "${fuzz_targets[@]}" >>"$logs/fuzz-build.log" 2>&1
}
fuzz_run() {
  : >"$fuzz_results"
  local target work
  for target in "${fuzz_targets[@]}"; do
    work="$(mktemp -d)"
    cp fuzz/corpus/* "$work/" 2>/dev/null || true
    local dict=()
    [ "$target" = container_fuzz ] && dict=(-dict=fuzz/container.dict)
    [ "$target" = html_fuzz ] && dict=(-dict=fuzz/html.dict)
    if "$out/fuzz/fuzz/$target" "$work" "${dict[@]}" -max_total_time="$FUZZ_SECONDS" \
      -rss_limit_mb=2048 -timeout=10 -max_len=65536 -print_final_stats=1 >"$logs/$target.log" 2>&1; then
      echo "$target ok" >>"$fuzz_results"
    else
      echo "$target failed" >>"$fuzz_results"
    fi
    rm -rf "$work"
  done
}
fuzz_count() {
  local target result
  for target in "${fuzz_targets[@]}"; do
    result="$(awk -v t="$target" '$1 == t { print $2 }' "$fuzz_results" 2>/dev/null)"
    if [ "$result" = ok ]; then
      count "$target ${FUZZ_SECONDS}s" 1 0
    else
      count "$target ${FUZZ_SECONDS}s" 0 1
      grep -E 'ERROR|SUMMARY|Test unit written' "$logs/$target.log" 2>/dev/null | head -10
    fi
  done
}
fuzz_pid=""
fuzz_started=0
if wants fuzz; then
  begin
  fuzz_ok=true
  fuzz_build || fuzz_ok=false
  finish "fuzz build"
  if ! $fuzz_ok; then
    stage_error "fuzzing" "$logs/fuzz-build.log"
  elif wants win || wants e2e; then
    fuzz_started=$SECONDS
    fuzz_run &
    fuzz_pid=$!
  fi
fi

if wants win || wants e2e; then
  # One display and one prefix, ours alone, for every Windows program of the
  # run; the display comes first, so that no wine process starts without it.
  export ORB_WINEPREFIX="${ORB_TEST_WINEPREFIX:-$HOME/.cache/menuhost/wine-tests}"
  source scripts/wine-env.sh
  orb_display || { stage_error "wine" "no display"; summary; exit 1; }
  trap 'orb_wine_stop; orb_display_stop' EXIT
  orb_wine_prefix
  # One server for the whole run: programs started while a lingering server is
  # shutting down can stall.
  orb_wine_server
fi

if wants win; then
  begin
  (cd /tmp && timeout 900 "$WINE" "$out/win64/tests/win/win_tests.exe") >"$logs/win.log" 2>&1
  ok="$(sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\..*/\1/p' "$logs/win.log")"
  bad="$(sed -nE 's/^\[  FAILED  \] ([0-9]+) tests?,.*/\1/p' "$logs/win.log")"
  if [ -n "$ok$bad" ]; then
    ran="$(sed -nE 's/^\[==========\] ([0-9]+) tests? from.*ran.*/\1/p' "$logs/win.log")"
    bad="${bad:-0}"
    count "windows tests" $((ran - bad)) "$bad"
    [ "$bad" -eq 0 ] || grep -E 'FAILED|Failure|Expected|Which is' "$logs/win.log" | head -30
  else
    stage_error "windows tests" "$logs/win.log"
  fi
  finish win
fi

if wants e2e; then
  begin
  ORB_NATIVE_BUILD="$out/native" ORB_WIN64_BUILD="$out/win64" \
    timeout 1800 python3 tests/e2e/run.py >"$logs/e2e.log" 2>&1
  line="$(grep -E '^e2e: [0-9]+ passed' "$logs/e2e.log")"
  if [ -n "$line" ]; then
    count "end-to-end" "$(awk '{print $2}' <<<"$line")" "$(awk '{print $4}' <<<"$line")"
    grep -qE '^e2e: [0-9]+ passed, 0 failed' <<<"$line" || grep -E '^(FAIL|ERROR)|Error|assert' "$logs/e2e.log" | head -30
  else
    stage_error "end-to-end" "$logs/e2e.log"
  fi
  finish e2e
fi

if wants fuzz && $fuzz_ok; then
  if [ -n "$fuzz_pid" ]; then
    wait "$fuzz_pid"
    timings+=("$(printf '%-14s %4d s (beside the wine stages)' fuzz $((SECONDS - fuzz_started)))")
  else
    begin
    fuzz_run
    finish fuzz
  fi
  fuzz_count
fi

summary
[ "$failed" -eq 0 ]
