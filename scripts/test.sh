#!/usr/bin/env bash
# Builds Quilder with its tests and runs them all. With QUILDER_SANITIZE=1 the
# build uses AddressSanitizer and UndefinedBehaviorSanitizer (in build-sanitize).
# QUILDER_JOBS sets how many cores the build and the tests use (default: all
# that nproc counts).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${QUILDER_JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "QUILDER_JOBS must be a whole number above 0, not '$jobs'" >&2
  exit 1
fi
"$root/scripts/deps.sh"
build="$root/build"
flags=(-DCMAKE_BUILD_TYPE=Release)
if [ "${QUILDER_SANITIZE:-0}" = 1 ]; then
  build="$root/build-sanitize"
  flags=(-DCMAKE_BUILD_TYPE=Debug -DQUILDER_SANITIZE=ON)
fi
cmake -S "$root" -B "$build" "${flags[@]}" -DQUILDER_TESTS=ON >/dev/null
cmake --build "$build" -j"$jobs"
cd "$build"
ctest --output-on-failure -j"$jobs"
