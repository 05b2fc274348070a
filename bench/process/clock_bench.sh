#!/usr/bin/env bash
# Whole-process measurements of the desktop clock (kestrel) beside the X
# sample clock (xclock -update 1), both on a private Xvfb server:
#   - CPU time of the idle ticking clock, measured over a period and scaled
#     to an hour (utime + stime of /proc/<pid>/stat);
#   - resident memory (VmRSS of /proc/<pid>/status) after that period;
#   - time from the start of the process until its window is mapped, the
#     median of several starts.
# Not a test: it prints a small table and leaves judging to the reader.
#
#   bench/process/clock_bench.sh [--seconds N] [--starts N] [--build DIR]
#
# Installs the Debian packages it needs when they are missing (as root;
# otherwise it prints the apt-get line). The programs run in a temporary
# working directory with a temporary profile and data folder, so the user's
# own profile is never touched.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${KESTREL_BUILD_DIR:-$top/build}
seconds=60
starts=5

while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --starts) starts=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
case $seconds in ''|*[!0-9]*|0) echo "--seconds needs a whole number above 0" >&2; exit 2 ;; esac
case $starts in ''|*[!0-9]*|0) echo "--starts needs a whole number above 0" >&2; exit 2 ;; esac

[ -d "$build" ] && build=$(cd "$build" && pwd)
kestrel=$build/bin/kestrel
if [ ! -x "$kestrel" ]; then
  echo "No kestrel at $kestrel: build it first (./build.sh build) or give --build DIR" >&2
  exit 1
fi

# --- packages ---------------------------------------------------------------
packages=(xvfb xauth x11-apps xdotool)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "The benchmark needs these Debian packages; install them as root with:" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -q "${missing[@]}" </dev/null >/dev/null ||
    { apt-get update -q </dev/null >/dev/null && apt-get install -y -q "${missing[@]}" </dev/null >/dev/null; }
fi

# --- a private X server and sandbox --------------------------------------------
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestrel-bench-XXXXXX")
mkdir -p "$scratch/config" "$scratch/data" "$scratch/work" "$scratch/runtime"
chmod 700 "$scratch/runtime"
started=()   # pids this script started, ended on exit

cleanup() {
  local pid
  for pid in "${started[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${started[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  [ -n "${KESTREL_BENCH_KEEP:-}" ] && echo "kept $scratch" >&2 || rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
started+=($!)
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.1
done
[ -s "$scratch/display" ] || { echo "Xvfb did not start:" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$scratch/display")"
export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data XDG_RUNTIME_DIR=$scratch/runtime
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

# The window titles that tell each clock's window.
kestrel_title='^Kestrel: Clock$'
xclock_title='^xclock$'

now_ns() { date +%s%N; }

# start_clock NAME: starts the clock in the background and sets $pid.
start_clock() {
  case $1 in
    kestrel) (cd "$scratch/work" && exec "$kestrel" >>"$scratch/kestrel.log" 2>&1) & ;;
    xclock) (cd "$scratch/work" && exec xclock -update 1 >>"$scratch/xclock.log" 2>&1) & ;;
  esac
  pid=$!
  started+=("$pid")
}

title_of() { [ "$1" = kestrel ] && echo "$kestrel_title" || echo "$xclock_title"; }

# wait_mapped NAME PID: waits (up to 30 s) for a viewable window of that
# title; fails when the process ends or the time runs out.
wait_mapped() {
  local title
  title=$(title_of "$1")
  for _ in $(seq 3000); do
    xdotool search --onlyvisible --name "$title" >/dev/null 2>&1 && return 0
    kill -0 "$2" 2>/dev/null || { echo "$1 ended before it showed a window" >&2; return 1; }
    sleep 0.01
  done
  echo "$1 showed no window within 30 s" >&2
  return 1
}

forget() {  # a pid that has been reaped is no longer ours to end
  local keep=() p
  for p in "${started[@]}"; do
    [ "$p" = "$1" ] || keep+=("$p")
  done
  started=("${keep[@]}")
}

stop_clock() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
  forget "$1"
  # the window has to be gone before the next start is timed
  local title
  title=$(title_of "$2")
  for _ in $(seq 500); do
    xdotool search --name "$title" >/dev/null 2>&1 || return 0
    sleep 0.01
  done
}

cpu_ticks() {  # utime + stime; the command name may hold blanks or parentheses
  local stat
  stat=$(cat "/proc/$1/stat")
  stat=${stat##*) }
  awk '{ print $12 + $13 }' <<<"$stat"
}

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# --- start times ----------------------------------------------------------------
echo "Timing $starts starts of each clock..." >&2
declare -A start_ms
for name in xclock kestrel; do
  times=()
  for _ in $(seq "$starts"); do
    t0=$(now_ns)
    start_clock "$name"
    wait_mapped "$name" "$pid"
    t1=$(now_ns)
    times+=($(( (t1 - t0) / 1000000 )))
    stop_clock "$pid" "$name"
  done
  start_ms[$name]=$(printf '%s\n' "${times[@]}" | median)
done

# --- idle CPU and memory, both clocks side by side --------------------------------
echo "Measuring idle CPU for $seconds s..." >&2
declare -A clock_pid ticks0 cpu_hour rss_mb
for name in kestrel xclock; do
  start_clock "$name"
  clock_pid[$name]=$pid
  wait_mapped "$name" "$pid"
done
sleep 5   # past the start-up work
hz=$(getconf CLK_TCK)
for name in kestrel xclock; do ticks0[$name]=$(cpu_ticks "${clock_pid[$name]}"); done
sleep "$seconds"
for name in kestrel xclock; do
  p=${clock_pid[$name]}
  kill -0 "$p" 2>/dev/null || { echo "$name ended during the measurement" >&2; exit 1; }
  used=$(( $(cpu_ticks "$p") - ticks0[$name] ))
  cpu_hour[$name]=$(awk -v t="$used" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f", t / hz * 3600 / s }')
  rss_mb[$name]=$(awk -v kb="$(rss_kb "$p")" 'BEGIN { printf "%.1f", kb / 1024 }')
done

# --- table -----------------------------------------------------------------------
ratio=$(awk -v k="${start_ms[kestrel]}" -v x="${start_ms[xclock]}" 'BEGIN { if (x > 0) printf "%.1fx", k / x; else print "-" }')
cpu_ratio=$(awk -v k="${cpu_hour[kestrel]}" -v x="${cpu_hour[xclock]}" 'BEGIN { if (x > 0) printf "%.1fx", k / x; else print "-" }')
rss_goal=$(awk -v m="${rss_mb[kestrel]}" 'BEGIN { print (m < 40) ? "met" : "missed" }')
cpu_goal=$(awk -v k="${cpu_hour[kestrel]}" -v x="${cpu_hour[xclock]}" 'BEGIN { print (k <= x) ? "met" : "missed" }')
start_goal=$(awk -v k="${start_ms[kestrel]}" -v x="${start_ms[xclock]}" 'BEGIN { print (k <= 3 * x) ? "met" : "missed" }')

printf '\n%-34s %12s %12s %10s  %s\n' "measure" "kestrel" "xclock" "ratio" "goal"
printf '%-34s %12s %12s %10s  %s\n' "idle CPU per hour (s, ${seconds} s run)" "${cpu_hour[kestrel]}" "${cpu_hour[xclock]}" "$cpu_ratio" "at most xclock: $cpu_goal"
printf '%-34s %12s %12s %10s  %s\n' "resident memory VmRSS (MB)" "${rss_mb[kestrel]}" "${rss_mb[xclock]}" "-" "under 40 MB: $rss_goal"
printf '%-34s %12s %12s %10s  %s\n' "start to mapped window (ms, med.)" "${start_ms[kestrel]}" "${start_ms[xclock]}" "$ratio" "within 3x: $start_goal"
