#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed sorvane
# from another directory: it must find its data in <prefix>/share/sorvane/.
# usage: install_test.sh <build directory>
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  fail "cmake --install failed"
  exit 1
fi
bin="$prefix/bin/sorvane"
data="$prefix/share/sorvane"
[ -x "$bin" ] || { fail "no installed program at bin/sorvane"; exit 1; }
for f in filetypes.conf lsp.conf langDefs themes plugins COPYING; do
  [ -e "$data/$f" ] || fail "installed data lacks $f"
done

mkdir -p "$work/elsewhere"
cd "$work/elsewhere" || exit 1
unset SORVANE_OPTIONS SORVANE_DATADIR COLORTERM COLORFGBG
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"

# The search list names the installed data directory (twice: first and last).
config=$("$bin" --print-config)
expected_dir="$(cd "$data" && pwd -P)/"
[ "$(printf '%s\n' "$config" | grep -c -x -F "$expected_dir")" = 2 ] ||
  fail "--print-config does not name $expected_dir: $config"

# A conversion finds a definition, the default theme and filetypes.conf.
printf 'int main(void) { return 0; }\n' > prog.c
if "$bin" -f prog.c > prog.html 2> err.txt; then
  grep -q '<span class="sv kw' prog.html || fail "no keyword colouring in: $(cat prog.html)"
else
  fail "conversion failed: $(cat err.txt)"
fi
"$bin" -o doc.html prog.c || fail "conversion to a file failed"
[ -s sorvane.css ] || fail "no style file beside the document"

# The script listings read the installed folders.
"$bin" --list-scripts=langs > langs.txt || fail "--list-scripts=langs failed"
grep -q ': c ( ' langs.txt || fail "the C definition is not listed: $(cat langs.txt)"
"$bin" --list-scripts=themes > themes.txt || fail "--list-scripts=themes failed"
grep -q '^base16/' themes.txt || fail "no Base16 theme listed: $(cat themes.txt)"

[ -z "$(ls -A "$TMPDIR")" ] || fail "temporary files left behind: $(ls -A "$TMPDIR")"
[ "$failed" = 0 ] && echo "install test passed"
exit $failed
