#!/usr/bin/env bash
# Builds the core, tallowen-cli, the desktop program and the whole test suite with
# AddressSanitizer and UndefinedBehaviorSanitizer into ./build-asan and runs the tests there.
# Any finding ends the program under test, so its test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [[ ! -f build-asan/build.ninja ]]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLOWEN_SANITIZE=ON \
    -DTALLOWEN_BUILD_BENCH=OFF -DTALLOWEN_BUILD_FUZZ=OFF -DTALLOWEN_BUILD_PACKAGE=OFF >/dev/null
fi
cmake --build build-asan -- -j"$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build-asan
exec ctest --output-on-failure -j"$(nproc)" --timeout 900 "$@"
