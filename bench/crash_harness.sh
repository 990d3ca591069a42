#!/usr/bin/env bash
# The crash harness's long mode: 100 trials per operation, and more until 100 of them were killed
# before the operation ended (KILLS=N); the import of 100,000 rows goes into a budget file of
# 1,000,000 transactions, the other operations work on a file of OTHER_ROWS transactions (default
# 200,000). MINUTES=M starts no further trial of an operation after M minutes (a time-boxed run).
# Runs at the lowest priority so that it can share the machine.
#   [OTHER_ROWS=N] [KILLS=N] [MINUTES=M] [ONLY=import,backup,...] [SEED=S] \
#     bench/crash_harness.sh [BUILD_DIR] [TRIALS]
set -euo pipefail
build=${1:-build}
trials=${2:-100}
exec nice -n 19 "$build/tests/tallowen_crash_harness" --cli "$build/tallowen-cli" --scale full \
  --other-rows "${OTHER_ROWS:-200000}" ${ONLY:+--only "$ONLY"} --trials "$trials" --kills "${KILLS:-100}" \
  ${MINUTES:+--minutes "$MINUTES"} --seed "${SEED:-$RANDOM}"
