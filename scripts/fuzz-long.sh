#!/usr/bin/env bash
# Long fuzz runs: every target (or those named) for RUNS executions, JOBS at a time (the
# machine's cores by default), at the lowest priority. New inputs go to OUT/work/<kind>, logs to
# OUT/<kind>.log, findings to OUT/art/. The targets are built in OUT/build with clang.
#   scripts/fuzz-long.sh OUT [KIND...]        RUNS=10000000 by default
#   SANITIZERS=undefined scripts/fuzz-long.sh OUT ...
# SANITIZERS=undefined leaves AddressSanitizer out, which is faster; the script then replays
# every work folder through an AddressSanitizer build once the runs end. With AddressSanitizer,
# no allocation stacks are kept and the quarantine is small, which makes a run about a third
# faster; a finding is then replayed with the defaults: OUT/asan/fuzz_KIND FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
out=$(mkdir -p "$1" && realpath "$1")
shift
if (( $# )); then kinds=("$@"); else kinds=(qif ofx csv language settings); fi
runs=${RUNS:-10000000}
parallel=${JOBS:-$(nproc)}
sanitizers=${SANITIZERS:-address,undefined}

build() {  # build FOLDER SANITIZERS
  [[ -f $1/build.ninja ]] || cmake -S tests/fuzz -B "$1" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLOWEN_SOURCE_DIR="$src" -DFUZZ_SANITIZERS="$2" >/dev/null
  cmake --build "$1" >/dev/null
}
build "$out/build" "$sanitizers"
mkdir -p "$out/art"

run() {
  local kind=$1
  mkdir -p "$out/work/$kind"
  ASAN_OPTIONS=malloc_context_size=0:quarantine_size_mb=16 nice -n 19 "$out/build/fuzz_$kind" \
    -runs="$runs" -max_len=8192 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/art/$kind-" "$out/work/$kind" "$src/tests/fuzz/corpus/$kind" \
    >"$out/$kind.log" 2>&1 && echo "$kind: done" || echo "$kind: FAILED, see $out/$kind.log"
}

for kind in "${kinds[@]}"; do
  while (( $(jobs -rp | wc -l) >= parallel )); do wait -n || true; done
  run "$kind" &
done
wait
grep -H -E 'stat::number_of_executed_units|^#[0-9]+ +DONE' "$out"/*.log

if [[ $sanitizers != *address* ]]; then
  build "$out/asan" address,undefined
  for kind in "${kinds[@]}"; do
    # -runs=0 reads every input once and mutates none.
    "$out/asan/fuzz_$kind" -runs=0 -max_len=8192 -timeout=20 -rss_limit_mb=2048 \
      -artifact_prefix="$out/art/$kind-asan-" "$out/work/$kind" >"$out/$kind.asan.log" 2>&1 \
      && echo "$kind: AddressSanitizer replay clean" \
      || echo "$kind: AddressSanitizer replay FAILED, see $out/$kind.asan.log"
  done
fi
