#!/usr/bin/env bash
# Every benchmark of the suite in one table, each beside its anchor (the
# goal, or the same work done by a well-known program):
#   - the idle clock's CPU per hour and resident memory, and its start to a
#     mapped window, beside `xclock -update 1` (bench/process/clock_bench.sh);
#   - 5000 cards read, keyed and sorted, beside `sort -f` on the same keys;
#   - a diary index of 1024 records built, and a day loaded through it;
#   - a full 26 x 40 sheet of chained formulas recalculated;
#   - a scroll step of the monthly summary of 1024 entries.
# Not a test: nothing fails on a number.
#
#   bench/run_all.sh [--seconds N] [--build DIR]
#
# --seconds is the idle period of the clock measurement (default 60).
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KESTREL_BUILD_DIR:-$top/build}
seconds=60
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[ -d "$build/bench" ] || { echo "No benchmarks in $build/bench: build first (./build.sh build)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A Google Benchmark's real time of one benchmark, in ms.
bench_ms() {
  "$build/bench/$1" --benchmark_filter="^$2\$" --benchmark_format=json 2>/dev/null |
    python3 -c 'import json,sys
b=json.load(sys.stdin)["benchmarks"][0]
scale={"ns":1e-6,"us":1e-3,"ms":1.0,"s":1e3}[b["time_unit"]]
print("%.3f" % (b["real_time"]*scale))'
}

# The median wall time of a command over five runs, in ms.
median_ms() {
  local times=()
  for _ in 1 2 3 4 5; do
    local t0 t1
    t0=$(date +%s%N); "$@" >/dev/null; t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 3p | awk '{ printf "%.3f", $1 / 1000 }'
}

echo "Running the Google Benchmark programs..." >&2
cards=$(bench_ms minibase_bench readFiveThousandCards)
# The same 5000 keys the card benchmark sorts, sorted by sort(1) ignoring case.
for i in $(seq 0 4999); do echo "Name $(( (i * 7919) % 5000 ))"; done > "$work/keys"
sort_ms=$(median_ms sort -f "$work/keys")
diary_index=$(bench_ms diary_bench buildIndexOf1024Records)
diary_day=$(bench_ms diary_bench loadDayFromFullDiary)
sheet=$(bench_ms minispread_bench recalculateColumnsFirst || true)
summary=$(QT_QPA_PLATFORM=offscreen bench_ms summary_bench scrollStep || true)

echo "Measuring the clocks for $seconds s (bench/process/clock_bench.sh)..." >&2
clock=$(bash "$top/bench/process/clock_bench.sh" --seconds "$seconds" --build "$build" 2>/dev/null | tail -n 3 || true)

printf '\n%-44s %14s  %s\n' "measure" "Kestrel" "anchor"
printf '%-44s %14s  %s\n' "5000 cards read, keyed and sorted (ms)" "$cards" "sort -f on the keys: $sort_ms ms; goal 20 ms"
printf '%-44s %14s  %s\n' "diary index of 1024 records built (ms)" "$diary_index" "-"
printf '%-44s %14s  %s\n' "a day loaded from a full diary (ms)" "$diary_day" "-"
printf '%-44s %14s  %s\n' "full sheet recalculated (ms)" "${sheet:--}" "goal 5 ms"
printf '%-44s %14s  %s\n' "monthly summary scroll step (ms)" "${summary:--}" "goal 5 ms"
if [ -n "$clock" ]; then
  # clock_bench.sh prints fixed columns: measure 34, kestrel 12, xclock 12, ratio 10, goal.
  echo "$clock" | while IFS= read -r row; do
    label=$(echo "${row:0:34}" | sed 's/ *$//')
    printf '%-44s %14s  xclock: %s (%s); %s\n' "$label" "$(echo ${row:35:12})" "$(echo ${row:48:12})" \
           "$(echo ${row:61:10})" "${row:73}"
  done
else
  echo "clock measurements: not available (no X server tools or no kestrel)"
fi
