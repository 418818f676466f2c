#!/usr/bin/env bash
# Runs one end-to-end case against the built program and compares whole outputs.
# usage: run_case.sh <sorvane binary> <case directory>
set -u
bin=$1
case_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run" "$work/tmp"
[ -d "$case_dir/in" ] && cp -R "$case_dir/in/." "$work/run/"

export SORVANE="$bin"
export FIXTURES="$(cd "$(dirname "$0")/../fixtures" && pwd)"
export CASE="$case_dir"
export TMPDIR="$work/tmp"
export LC_ALL=C
unset SORVANE_OPTIONS SORVANE_DATADIR COLORTERM COLORFGBG

stdin=/dev/null
[ -f "$case_dir/stdin" ] && stdin="$case_dir/stdin"
(cd "$work/run" && bash "$case_dir/cmd") <"$stdin" >"$work/stdout" 2>"$work/stderr"
rc=$?

failed=0
fail() { echo "FAIL: $*"; failed=1; }

want_rc=0
[ -f "$case_dir/expected.rc" ] && want_rc=$(tr -d ' \n' <"$case_dir/expected.rc")
[ "$rc" = "$want_rc" ] || fail "exit code $rc, expected $want_rc"

if [ -f "$case_dir/expected.out" ]; then
  diff -u "$case_dir/expected.out" "$work/stdout" >"$work/diff" || { fail "standard output differs"; cat "$work/diff"; }
fi
if [ -f "$case_dir/expected.err" ]; then
  diff -u "$case_dir/expected.err" "$work/stderr" >"$work/diff" || { fail "standard error differs"; cat "$work/diff"; }
elif [ "$failed" = 1 ]; then
  echo "--- standard error:"; cat "$work/stderr"
fi
if [ -d "$case_dir/expected" ]; then
  while IFS= read -r -d '' f; do
    rel=${f#"$case_dir/expected/"}
    if [ ! -f "$work/run/$rel" ]; then
      fail "missing output file $rel"
    else
      diff -u "$f" "$work/run/$rel" >"$work/diff" || { fail "output file $rel differs"; cat "$work/diff"; }
    fi
  done < <(find "$case_dir/expected" -type f -print0)
fi
left=$(ls -A "$work/tmp")
[ -z "$left" ] || fail "temporary files left behind: $left"

exit $failed
