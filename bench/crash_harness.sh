#!/usr/bin/env bash
# The crash harness's long mode: 100 kills per operation, the import of 100,000 rows going into a
# budget file of 1,000,000 transactions. Takes a long while; runs at the lowest priority so that
# it can share the machine.
#   bench/crash_harness.sh [BUILD_DIR] [TRIALS]
set -euo pipefail
build=${1:-build}
trials=${2:-100}
exec nice -n 19 "$build/tests/tallowen_crash_harness" --cli "$build/tallowen-cli" --scale full \
  --trials "$trials" --seed "${SEED:-$RANDOM}"
