#!/bin/sh
# Throughput of two revisions side by side: builds a base revision (default:
# the merge base with main) and the working tree into separate build
# directories, generates the inputs, runs both builds alternately and prints
# the median wall time, the ratio new/base and the peak memory of each case.
#
#   bench/compare.sh [-b base-revision] [-n runs] [-w work-directory]
#
# Needs python3 and /usr/bin/time (package "time"). Uses at most 4 build jobs.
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
if [ ! -f "$inputs/done" ]; then
  echo "generating inputs" >&2
  rm -rf "$inputs"
  python3 "$tree/bench/make_inputs.py" "$inputs" "$tree/data/langDefs"
  touch "$inputs/done"
fi

out=$work/out
mkdir -p "$out"

# name|directory under the inputs|arguments (OUT: the run's output directory)
cases="c-10mb|.|-i big.c -o OUT/big.html
python-2mb|.|-i big.py -o OUT/big.html
c-1mb-one-line|.|-i oneline.c -o OUT/oneline.html
c-1mb-80-byte-lines|.|-i lines80.c -o OUT/lines80.html
parens-300kb|.|-i parens.c -o OUT/parens.html
pairs-150000|.|-i pairs.c -o OUT/pairs.html
c-shipped-definition|.|-S c -i lines80.c -o OUT/plain.html
c-100-extra-expressions|.|-S cextra.lang -i lines80.c -o OUT/extra.html
start-up-2kb|.|-i small.c -o OUT/small.html
batch-1000-files|batch|-B *.c -d OUT/batch -q"

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One timed run: prints "seconds peak-kilobytes".
timed() { # directory binary args
  dir=$1 bin=$2
  shift 2
  /usr/bin/time -f "%e %M" -o "$out/time" sh -c "cd '$inputs/$dir' && exec \"\$0\" \"\$@\" >/dev/null" "$bin" "$@"
  cat "$out/time"
}

printf '%-26s %10s %10s %7s %10s %10s\n' case base-s new-s ratio base-KB new-KB
echo "$cases" | while IFS='|' read -r name dir args; do
  rm -f "$out/base.t" "$out/new.t"
  i=0
  while [ "$i" -lt "$runs" ]; do
    for side in base new; do
      if [ $side = base ]; then bin=$old; else bin=$new; fi
      rm -rf "$out/$side" && mkdir -p "$out/$side/batch"
      # Split the arguments without expanding the pattern of -B.
      set -f
      # shellcheck disable=SC2046
      timed "$dir" "$bin" $(echo "$args" | sed "s|OUT|$out/$side|g") >>"$out/$side.t"
      set +f
    done
    i=$((i + 1))
  done
  bt=$(cut -d' ' -f1 "$out/base.t" | median)
  nt=$(cut -d' ' -f1 "$out/new.t" | median)
  bm=$(cut -d' ' -f2 "$out/base.t" | median)
  nm=$(cut -d' ' -f2 "$out/new.t" | median)
  ratio=$(awk -v b="$bt" -v n="$nt" 'BEGIN { if (b > 0) printf "%.2f", n / b; else print "-" }')
  printf '%-26s %10s %10s %7s %10s %10s\n' "$name" "$bt" "$nt" "$ratio" "$bm" "$nm"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
