#!/bin/sh
# Throughput of two revisions side by side: builds a base revision (default:
# the merge base with main) and the working tree into separate build
# directories, generates the inputs (bench/make_inputs.py), runs both builds
# alternately (bench/run_cases.py) and prints the median CPU and wall times,
# their ratios new/base and the peak memory of each case.
#
#   bench/compare.sh [-b base-revision] [-n runs] [-w work-directory]
#
# Needs python3 and /usr/bin/time. Uses at most 4 build jobs.
set -eu

tree=$(cd "$(dirname "$0")/.." && pwd)
base=""
runs=5
work=${TMPDIR:-/tmp}/sorvane-bench
while getopts b:n:w: opt; do
  case $opt in
    b) base=$OPTARG ;;
    n) runs=$OPTARG ;;
    w) work=$OPTARG ;;
    *) echo "usage: $0 [-b base-revision] [-n runs] [-w work-directory]" >&2; exit 2 ;;
  esac
done
[ "$runs" -ge 1 ] || { echo "runs must be at least 1" >&2; exit 2; }
[ -n "$base" ] || base=$(git -C "$tree" merge-base HEAD main)
base=$(git -C "$tree" rev-parse --verify "$base^{commit}")

mkdir -p "$work"
build() { # source-dir build-dir
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$2" -j 4 --target sorvane >/dev/null
}

echo "base $base, working tree $tree, $runs runs each" >&2
if [ ! -x "$work/base-$base/build/bin/sorvane" ]; then
  rm -rf "$work/base-$base"
  mkdir -p "$work/base-$base/src"
  git -C "$tree" archive "$base" | tar -x -C "$work/base-$base/src"
  echo "building base" >&2
  build "$work/base-$base/src" "$work/base-$base/build"
fi
echo "building working tree" >&2
build "$tree" "$work/tree-build"
old=$work/base-$base/build/bin/sorvane
new=$work/tree-build/bin/sorvane

inputs=$work/inputs
if [ ! -f "$inputs/done-3" ]; then
  echo "generating inputs" >&2
  rm -rf "$inputs"
  python3 "$tree/bench/make_inputs.py" "$inputs" "$tree/data/langDefs"
  touch "$inputs/done-3"
fi

out=$work/out
mkdir -p "$out"
python3 "$tree/bench/run_cases.py" "$old" "$new" "$inputs" "$out" "$runs"
