#!/usr/bin/env bash
# Measures which lines of the readers the fuzz corpora reach. Builds the fuzz targets with
# clang's source coverage into ./build-fuzzcov, runs each target once over its seed corpus
# (plus WORK_ROOT/<kind> when a long run's work folders are given) and prints llvm-cov's
# report for the sources that target reads with.
#   scripts/fuzz-coverage.sh [WORK_ROOT]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work_root=${1:+$(realpath "$1")}
build=$root/build-fuzzcov
if [[ ! -f $build/build.ninja ]]; then
  cmake -S tests/fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLOWEN_SOURCE_DIR="$root" -DFUZZ_COVERAGE=ON >/dev/null
fi
cmake --build "$build" >/dev/null

declare -A sources=(
  [qif]="import/qif_parser.cpp"
  [ofx]="import/ofx_parser.cpp"
  [csv]="import/utils_csv.cpp import/csv_recogniser.cpp"
  [language]="i18n/language_file.cpp"
  [settings]="store/settings_store.cpp"
)
shared="import/parser_helper.cpp import/date_helper.cpp import/statement_text.cpp model/money.cpp"

for kind in qif ofx csv language settings; do
  corpora=("tests/fuzz/corpus/$kind")
  [[ -n $work_root && -d $work_root/$kind ]] && corpora+=("$work_root/$kind")
  profile=$build/$kind
  rm -f "$profile".profraw
  LLVM_PROFILE_FILE=$profile.profraw "$build/fuzz_$kind" -runs=0 "${corpora[@]}" >/dev/null 2>&1
  llvm-profdata merge -sparse "$profile".profraw -o "$profile".profdata
  files=()
  for f in ${sources[$kind]}; do files+=("src/$f"); done
  [[ $kind == qif || $kind == ofx || $kind == csv ]] && for f in $shared; do files+=("src/$f"); done
  echo "== $kind ($(find "${corpora[@]}" -type f | wc -l) inputs)"
  llvm-cov report "$build/fuzz_$kind" -instr-profile="$profile".profdata "${files[@]}" \
    | sed -n '/^Filename/,$p' | grep -v '^-'
done
