#!/usr/bin/env bash
# Kestrel's one entry point for building, running and testing.
#   ./build.sh run    build, then start the clock (kestrel) in the Kestrel
#                     work directory ($XDG_DATA_HOME/kestrel)
#   ./build.sh test   build, then run the whole test suite
#   ./build.sh build  build only
#   ./build.sh deps   install the Debian packages the build needs
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${KESTREL_BUILD_DIR:-$top/build}

packages=(g++ cmake ninja-build pkg-config qt6-base-dev
          libgl-dev libpulse-dev console-setup-linux libgtest-dev libgmock-dev
          libbenchmark-dev xvfb xauth desktop-file-utils appstream
          libical-dev python3-icalendar dbus-daemon libsecret-1-dev radicale)

deps() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Kestrel needs these Debian packages; install them as root with:" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -q "${missing[@]}" </dev/null ||
    { apt-get update -q </dev/null && apt-get install -y -q "${missing[@]}" </dev/null; }
}

compile() {
  deps
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "$(nproc)"
}

case "${1:-}" in
  deps) deps ;;
  build) compile ;;
  run)
    compile
    work=${XDG_DATA_HOME:-$HOME/.local/share}/kestrel
    mkdir -p "$work"
    cd "$work"
    shift
    exec "$build/bin/kestrel" "$@"
    ;;
  test)
    compile
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 300
    ;;
  *)
    sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
