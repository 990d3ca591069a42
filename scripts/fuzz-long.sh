#!/usr/bin/env bash
# Long fuzz runs: every target (or those named) for RUNS executions, as many at a time as the
# machine has cores, at the lowest priority. New inputs go to OUT/work/<kind>, logs to
# OUT/<kind>.log, findings to OUT/art/. The targets are built through the main build first.
#   scripts/fuzz-long.sh OUT [KIND...]        RUNS=10000000 by default
# ASan keeps no allocation stacks and a small quarantine here, which makes a run about a third
# faster; a finding is then replayed with the defaults: build/tests/fuzz/clang/fuzz_KIND FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
out=$(mkdir -p "$1" && realpath "$1")
shift
if (( $# )); then kinds=("$@"); else kinds=(qif ofx csv language settings); fi
runs=${RUNS:-10000000}
[[ -f build/build.ninja ]] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target tallowen_fuzz >/dev/null
mkdir -p "$out/art" "$out/bin"
cp build/tests/fuzz/clang/fuzz_* "$out/bin/"

run() {
  local kind=$1
  mkdir -p "$out/work/$kind"
  ASAN_OPTIONS=malloc_context_size=0:quarantine_size_mb=16 nice -n 19 "$out/bin/fuzz_$kind" \
    -runs="$runs" -max_len=8192 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/art/$kind-" "$out/work/$kind" "$src/tests/fuzz/corpus/$kind" \
    >"$out/$kind.log" 2>&1 && echo "$kind: done" || echo "$kind: FAILED, see $out/$kind.log"
}

for kind in "${kinds[@]}"; do
  while (( $(jobs -rp | wc -l) >= $(nproc) )); do wait -n || true; done
  run "$kind" &
done
wait
grep -H -E 'stat::number_of_executed_units|^#[0-9]+ +DONE' "$out"/*.log
