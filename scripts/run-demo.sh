#!/usr/bin/env bash
# Builds Quilder and runs the demo site of examples/demo in a fresh copy under
# build/demo-run (the input files are never changed in place). QUILDER_JOBS
# sets how many cores the build uses (default: all that nproc counts).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${QUILDER_JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "QUILDER_JOBS must be a whole number above 0, not '$jobs'" >&2
  exit 1
fi
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j"$jobs" --target quilder
run="$root/build/demo-run"
rm -rf "$run"
mkdir -p "$run"
cp -r "$root/examples/demo/." "$run/"
cd "$run"
status=0
"$root/build/quilder" </dev/null || status=$?
echo
echo "Demo run finished with exit status $status."
echo "Its results are in $run/data/sites/Skogaby/results."
exit $status
