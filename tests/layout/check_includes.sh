#!/bin/bash
# Reads the #include "..." lines of src/ and fails when one reaches a folder
# above the including file's own or beside it. Each folder of src/core and
# src/ has a rank; a file may include its own folder and lower ranks only.
# Usage: check_includes.sh SRC_DIR
set -u
src=${1:?usage: check_includes.sh SRC_DIR}
cd "$src" || exit 2

# The rank of a folder (path below src/); nothing for a folder not ranked.
rank() {
  case $1 in
    core/platform) echo 0 ;;
    core/luabinding | core/lsp) echo 1 ;;
    core/definitions) echo 2 ;;
    core/engine) echo 3 ;;
    core/generators) echo 4 ;;
    cli | gui-qt) echo 5 ;;
  esac
}

# The folder an include names, seen from the including file's folder: the
# including folder, then src/core, then src/ are searched as the build
# does; nothing when the file is generated at build time (found in none).
included_folder() {
  local from=$1 name=$2 base
  for base in "$from" core .; do
    if [ -f "$base/$name" ]; then
      local path
      path=$(dirname "$base/$name")
      path=${path#./}
      echo "$path"
      return
    fi
  done
}

status=0
checked=0
while IFS= read -r file; do
  file=${file#./}
  from=$(dirname "$file")
  own=$(rank "$from")
  if [ -z "$own" ]; then
    echo "$file: folder $from has no rank in tests/layout/check_includes.sh"
    status=1
    continue
  fi
  line_number=0
  while IFS= read -r line; do
    line_number=$((line_number + 1))
    [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
    name=${BASH_REMATCH[1]}
    checked=$((checked + 1))
    target=$(included_folder "$from" "$name")
    [ -z "$target" ] && continue
    [ "$target" = "$from" ] && continue
    other=$(rank "$target")
    if [ -z "$other" ] || [ "$other" -ge "$own" ]; then
      echo "$file:$line_number: includes \"$name\" from $target, which is not below $from"
      status=1
    fi
  done < "$file"
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [ "$checked" -eq 0 ]; then
  echo "no #include \"...\" line found below $src"
  status=1
fi
exit $status
