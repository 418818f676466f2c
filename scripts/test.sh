#!/bin/sh
# Installs what is missing, builds, and runs every test.
#   --sanitize  builds with AddressSanitizer and UndefinedBehaviorSanitizer
#               into ./build-asan and runs the whole suite there.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
if [ "${1:-}" = "--sanitize" ]; then
  # The vptr check needs type information that libastyle is built without.
  flags="-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER="$CMAKE_CXX_COMPILER_LAUNCHER"} >/dev/null
  cmake --build build-asan --parallel "${JOBS:-$(nproc)}"
  ASAN_OPTIONS="abort_on_error=1:${ASAN_OPTIONS:-}" \
  LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:${LSAN_OPTIONS:-}" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}" \
    ctest --test-dir build-asan --output-on-failure --parallel "${JOBS:-$(nproc)}"
  exit
fi
./scripts/build.sh
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
