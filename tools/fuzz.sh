#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each one for a bounded time
# against its seed corpus in fuzz/corpus/<target>. Fails when any target finds
# a crash, a leak, undefined behaviour or a hang.
#   tools/fuzz.sh [seconds per target] [target...]     (default 30 s, every target)
# New inputs found on the way go to build-fuzz/corpus/<target>, not into the tree;
# a finding is written to build-fuzz/findings/<target>/.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(image_set_fuzz palette_fuzz wave_fuzz midi_fuzz soundfont_subset_fuzz registration_reply_fuzz settings_file_fuzz
           sim_script_fuzz score_form_fuzz site_request_fuzz)
fi
dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPUCKVALE_FUZZ=ON \
  -DPUCKVALE_BENCH=OFF -DPUCKVALE_TEST_DIRS=none >/dev/null || exit 1
cmake --build "$dir" -j"$(nproc)" --target "${targets[@]}" || exit 1

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan-suppressions.txt:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
status=0
for target in "${targets[@]}"; do
  work="$dir/corpus/$target"
  findings="$dir/findings/$target"
  mkdir -p "$work" "$findings"
  log="$dir/findings/$target.log"
  echo "== $target: ${seconds} s"
  "$dir/fuzz/$target" "$work" "fuzz/corpus/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -close_fd_mask=3 -artifact_prefix="$findings/" >"$log" 2>&1
  result=$?
  grep -E '^stat::number_of_executed_units|^stat::new_units_added|cov: ' "$log" | tail -3
  if [ $result -ne 0 ]; then
    echo "$target: FINDING (exit $result), see $log"
    grep -E 'ERROR|SUMMARY|runtime error' "$log" | head -5
    status=1
  fi
done
exit $status
