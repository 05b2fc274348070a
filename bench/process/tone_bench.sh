#!/usr/bin/env bash
# How soon the warning beep is heard after a pause: starts a private
# PulseAudio server with a null sink (nothing is heard on the machine) and
# runs build/bench/tone_latency against it twice: alone, printing per round
# the time until the beep call returned (the beep's own 120 ms plus what
# it kept the program), then while recording the sink's monitor, printing
# also the time from the call to the first audible sample. Goal: heard
# within 50 ms, returned within 120 + 50 ms.
# Not a test: it prints a small table and leaves judging to the reader.
#
#   bench/process/tone_bench.sh [--pause SECONDS] [--rounds N] [--build DIR]
#
# Installs the Debian packages it needs when they are missing (as root;
# otherwise it prints the apt-get line). The server keeps its files in a
# temporary folder and is ended when the script ends.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${KESTREL_BUILD_DIR:-$top/build}
pause=10
rounds=3

while [ $# -gt 0 ]; do
  case $1 in
    --pause) pause=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
case $pause in ''|*[!0-9]*) echo "--pause needs a whole number" >&2; exit 2 ;; esac
case $rounds in ''|*[!0-9]*|0) echo "--rounds needs a whole number above 0" >&2; exit 2 ;; esac

[ -d "$build" ] && build=$(cd "$build" && pwd)
bench=$build/bench/tone_latency
if [ ! -x "$bench" ]; then
  echo "No tone_latency at $bench: build it first (cmake --build build --target tone_latency) or give --build DIR" >&2
  exit 1
fi

# --- packages ---------------------------------------------------------------
packages=(pulseaudio pulseaudio-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "The benchmark needs these Debian packages; install them as root with:" >&2
    echo "  apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null >/dev/null ||
    { apt-get update -q </dev/null >/dev/null &&
      apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null >/dev/null; }
fi

# --- a private sound server -------------------------------------------------------
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestrel-tone-bench-XXXXXX")
chmod 700 "$scratch"
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  [ -n "${KESTREL_BENCH_KEEP:-}" ] && echo "kept $scratch" >&2 || rm -rf "$scratch"
}
trap cleanup EXIT

socket=$scratch/native
# The null sink suspends when idle, as a real device does.
env -i HOME="$scratch" XDG_RUNTIME_DIR="$scratch" PATH=/usr/bin:/bin \
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=no \
  -L "module-null-sink sink_name=bench" -L "module-suspend-on-idle" \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$socket" >"$scratch/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do
  [ -S "$socket" ] && break
  sleep 0.05
done
if [ ! -S "$socket" ]; then
  echo "the sound server did not start; its output:" >&2
  cat "$scratch/server.log" >&2
  exit 1
fi

echo "Warning beep after a pause of $pause s, $rounds rounds (sink: PulseAudio null sink)"
echo "Alone on the server (the sink suspends when idle):"
PULSE_SERVER=unix:$socket "$bench" --pause "$pause" --rounds "$rounds"
echo "With the sink's output recorded (which keeps it awake):"
PULSE_SERVER=unix:$socket "$bench" --pause "$pause" --rounds "$rounds" --monitor bench.monitor
