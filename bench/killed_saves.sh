#!/usr/bin/env bash
# Saves killed at random moments, 200 times per kind of save: the card
# store, the diary page, the sheet, the whole-file saves (to-do list,
# note-pad, tune file) and the profile. Each round a child saves in a loop
# and is killed with SIGKILL after 20-220 ms; every file must be whole (the
# old bytes or the new) and the next run must leave no temporary behind.
# The same tests run in CTest with fewer rounds.
#   bench/killed_saves.sh [--rounds N] [--build DIR]
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$top/build
rounds=200
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
  esac
done

programs=(minibase_cardfile_tests organiser_diary_tests minispread_sheet_tests platform_os_tests)
for p in "${programs[@]}"; do
  [ -x "$build/tests/$p" ] || { echo "$build/tests/$p is missing: build first (./build.sh build)" >&2; exit 1; }
done
status=0
for p in "${programs[@]}"; do
  echo "== $p: $rounds rounds per kind of save"
  KESTREL_KILL_ROUNDS=$rounds "$build/tests/$p" --gtest_filter='KilledSave.*' --gtest_brief=1 || status=1
done
exit $status
