#!/usr/bin/env bash
# Builds Quilder with its tests and runs them all. With QUILDER_SANITIZE=1 the
# build uses AddressSanitizer and UndefinedBehaviorSanitizer (in build-sanitize).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
build="$root/build"
flags=(-DCMAKE_BUILD_TYPE=Release)
if [ "${QUILDER_SANITIZE:-0}" = 1 ]; then
  build="$root/build-sanitize"
  flags=(-DCMAKE_BUILD_TYPE=Debug -DQUILDER_SANITIZE=ON)
fi
cmake -S "$root" -B "$build" "${flags[@]}" -DQUILDER_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)"
