#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan; in build-fuzz/) and runs them:
#   ./fuzz.sh              every target for 60 s
#   ./fuzz.sh NAME [SEC]   one target (ini, searchdef, gridfilter, lookupfilter, dates, workbook,
#                          winpath) for SEC seconds (60)
#   ./fuzz.sh --all SEC    every target for SEC seconds (CI: 30)
# Each starts from its seeds in fuzz/corpus/NAME (kept in the tree) and its dictionary in
# fuzz/dict/NAME.dict; what it finds new stays in build-fuzz/corpus/NAME. A finding stops the run:
# the input is written as build-fuzz/crash-NAME-…, and the exit code is not 0. Once mended, the
# input joins fuzz/corpus/NAME, so every later run replays it first.
set -euo pipefail
cd "$(dirname "$0")"
root="$PWD"
all=(ini searchdef gridfilter lookupfilter dates workbook winpath)
targets=("${all[@]}")
seconds=60
case "${1:-}" in
"") ;;
--all) seconds=${2:-60} ;;
*)
  [[ " ${all[*]} " == *" $1 "* ]] || { echo "Target sconosciuto: $1 (${all[*]})" >&2; exit 2; }
  targets=("$1")
  seconds=${2:-60}
  ;;
esac
scripts/setup-deps.sh packages-fuzz.txt
cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j"$(nproc)"

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/scripts/sanitizers/ubsan.supp"
export QT_QPA_PLATFORM=offscreen
summary=()
for t in "${targets[@]}"; do
  found="build-fuzz/corpus/$t"
  mkdir -p "$found"
  dict=()
  [[ -f "fuzz/dict/$t.dict" ]] && dict=("-dict=fuzz/dict/$t.dict")
  log="build-fuzz/fuzz-$t.log"
  echo "== $t: $seconds s"
  # The seeds are read, never written: new inputs go to the build's corpus.
  if ! "build-fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/crash-$t-" "${dict[@]}" \
    "$found" "fuzz/corpus/$t" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "FUZZ $t: trovato un errore, l'input è in build-fuzz/crash-$t-*" >&2
    exit 1
  fi
  execs=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
  cov=$(grep -o 'cov: [0-9]*' <<<"$last" | grep -o '[0-9]*' || echo 0)
  ft=$(grep -o 'ft: [0-9]*' <<<"$last" | grep -o '[0-9]*' || echo 0)
  summary+=("$(printf 'fuzz %-13s %7s exec/s  %9s esecuzioni  cov=%s ft=%s' "$t" "$execs" "$runs" "$cov" "$ft")")
done
printf '%s\n' "${summary[@]}"
