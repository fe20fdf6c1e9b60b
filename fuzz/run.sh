#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with ASan + UBSan, folder build-fuzz) and runs
# each on its corpus for SECONDS seconds, all at once, one process each:
#   fuzz/run.sh                     every target for 30 s (what CI does)
#   fuzz/run.sh 14400 XmlFuzz       one target for four hours
# The corpus grows in build-fuzz/corpus/<Target>/ from the seeds of fuzz/corpus.txt and is
# kept between runs. A finding fails the run: its reproducer is left in
# build-fuzz/findings/ and printed (base64) with the target's log; put it in
# tests/fixtures/fuzz/<Target>/ once it is mended, so the unit tests replay it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
./setup.sh --fuzz

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DGL_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz

declare -A seeds=()
targets=()
while read -r target globs; do
  [[ -z "$target" || "$target" == \#* ]] && continue
  targets+=("$target")
  seeds[$target]="$globs"
done <fuzz/corpus.txt
if (($#)); then targets=("$@"); fi

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p build-fuzz/findings build-fuzz/logs
pids=()
for target in "${targets[@]}"; do
  [[ -x "build-fuzz/fuzz/$target" ]] || { echo "fuzz: no target $target" >&2; exit 2; }
  seedDir="build-fuzz/seeds/$target"
  rm -rf "$seedDir" build-fuzz/findings/"$target"-* && mkdir -p "$seedDir" "build-fuzz/corpus/$target"
  shopt -s nullglob
  for file in ${seeds[$target]:-} "tests/fixtures/fuzz/$target"/*; do
    [[ -f "$file" ]] && cp "$file" "$seedDir/$(echo "$file" | tr '/' '_')"
  done
  shopt -u nullglob
  "build-fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/findings/$target-" "build-fuzz/corpus/$target" "$seedDir" \
    >"build-fuzz/logs/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  # A target that stopped on a finding left its scratch folder (FuzzTarget.cpp) behind.
  rm -rf /dev/shm/gl-fuzz-*-"${pids[$i]}" /tmp/gl-fuzz-*-"${pids[$i]}"
  if ((status == 0)); then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/logs/$target.log")
    echo "fuzz: $target clean, ${runs:-?} inputs in ${seconds} s"
  else
    failed=1
    echo "fuzz: $target FOUND A FAULT; its log:"
    tail -n 60 "build-fuzz/logs/$target.log"
    for finding in build-fuzz/findings/"$target"-*; do
      [[ -f "$finding" ]] || continue
      echo "fuzz: reproducer $finding (run: build-fuzz/fuzz/$target $finding), base64:"
      base64 "$finding"
    done
  fi
done
exit "$failed"
