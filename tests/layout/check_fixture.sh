#!/bin/bash
# Runs the include check on a fixture tree: it must fail and name exactly
# the includes in FIXTURE/expected.out.
# Usage: check_fixture.sh CHECK_SCRIPT FIXTURE
set -u
check=${1:?usage: check_fixture.sh CHECK_SCRIPT FIXTURE}
fixture=${2:?usage: check_fixture.sh CHECK_SCRIPT FIXTURE}
actual=$(bash "$check" "$fixture/src")
rc=$?
if [ "$rc" -ne 1 ]; then
  echo "expected exit status 1, got $rc"
  exit 1
fi
if ! diff -u "$fixture/expected.out" <(printf '%s\n' "$actual"); then
  echo "the check named other includes than expected"
  exit 1
fi
