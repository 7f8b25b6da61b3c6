#!/usr/bin/env bash
# Runs the fuzz targets of fuzz/ under libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   bash scripts/fuzz.sh [-j N] [target[,target...]|all] [seconds]
#                                          (defaults: one at a time, all, 60 seconds per target)
#
# Builds the targets with clang into ./build-fuzz (or $CORVALON_FUZZ_BUILD_DIR), then runs each
# for the given time, starting from the tree's corpus fuzz/corpus/<target>/ (left as it is; new
# inputs go to build-fuzz/corpus/<target>/). With -j N (or CORVALON_FUZZ_JOBS=N) up to N targets
# run at the same time, each in a process of its own (each target's time is its own). Prints the
# executions and findings per target, in the order the targets were named; an input that crashed
# or broke a check is kept in build-fuzz/findings/<target>/ and the log in
# build-fuzz/logs/<target>.log. Exits with 1 when any target had a finding.
#
# Replay a finding with the ordinary build's replay program:  build/fuzz/fuzz_<target> <file>
# or under the sanitizers:                                      build-fuzz/fuzz/fuzz_<target> <file>
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${CORVALON_FUZZ_BUILD_DIR:-$top/build-fuzz}
jobs=${CORVALON_FUZZ_JOBS:-1}
if [ "${1:-}" = -j ]; then
  jobs=${2:-}
  shift 2 || shift $#
elif [[ "${1:-}" == -j* ]]; then
  jobs=${1#-j}
  shift
fi
if ! [[ "$jobs" =~ ^[0-9]+$ ]] || [ "$jobs" -lt 1 ]; then
  echo "the number of targets run at once must be a whole number from 1, not '$jobs'" >&2
  exit 2
fi
which=${1:-all}
seconds=${2:-60}

all=()
for f in "$top"/fuzz/*.cpp; do
  name=$(basename "$f" .cpp)
  [ "$name" = replay_main ] || all+=("$name")
done
if [ "$which" = all ]; then
  targets=("${all[@]}")
else
  IFS=, read -r -a targets <<<"$which"
  for t in "${targets[@]}"; do
    if [[ " ${all[*]} " != *" $t "* ]]; then
      echo "unknown target '$t'; the targets are: all ${all[*]}" >&2
      exit 2
    fi
  done
  # A target named twice would run twice at once over the same corpus and findings.
  if [ "$(printf '%s\n' "${targets[@]}" | sort | uniq -d)" != "" ]; then
    echo "a target is named more than once in '$which'" >&2
    exit 2
  fi
fi
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "the time must be a whole number of seconds, not '$seconds'" >&2
  exit 2
fi

# clang with libFuzzer's runtime (the programs' own build uses g++; only fuzzing needs clang).
missing="Fuzzing needs clang with libFuzzer. On Debian or Ubuntu: sudo apt-get install clang
(for clang 16 and later also libclang-rt-<version>-dev, e.g. libclang-rt-16-dev)."
if ! command -v clang >/dev/null 2>&1 || ! command -v clang++ >/dev/null 2>&1; then
  echo "clang is not installed. $missing" >&2
  exit 2
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
  'extern "C" int LLVMFuzzerTestOneInput(const uint8_t *, size_t) { return 0; }' >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" >"$probe/log" 2>&1; then
  cat "$probe/log" >&2
  echo "clang cannot link libFuzzer. $missing" >&2
  exit 2
fi

echo "building ${targets[*]} with $(clang++ --version | head -n 1) into $build"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF -DCORVALON_FUZZ=ON -DCORVALON_WERROR=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"

# A smaller quarantine than ASan's 256 MB keeps the memory of the targets (which allocate many
# small strings) well below libFuzzer's 2 GB limit over long runs, and still catches a use of
# freed memory across many inputs.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:quarantine_size_mb=64}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

# One target's run; its line of the table goes to $probe/row-<target>.
run_target() {
  local t=$1
  local corpus="$build/corpus/$t" findings="$build/findings/$t" log="$build/logs/$t.log"
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  local status=0
  touch "$probe/start-$t"
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "$top/fuzz/corpus/$t" >"$log" 2>&1 || status=$?
  local execs rate found result
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  found=$(find "$findings" -type f -newer "$probe/start-$t" | wc -l)
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    result="FINDING (exit $status): see $log"
  else
    result=ok
  fi
  printf '%-12s %14s %10s %9s  %s\n' "$t" "${execs:-?}" "${rate:-?}" "$found" "$result" >"$probe/row-$t.partial"
  mv "$probe/row-$t.partial" "$probe/row-$t"
}

# The rows of the targets that have ended, in the targets' order, each printed once.
printed=0
print_rows() {
  while [ "$printed" -lt "${#targets[@]}" ] && [ -e "$probe/row-${targets[$printed]}" ]; do
    cat "$probe/row-${targets[$printed]}"
    printed=$((printed + 1))
  done
}

printf '\n%-12s %14s %10s %9s  %s\n' target executions exec/s findings result
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
    print_rows
  fi
  run_target "$t" &
  running=$((running + 1))
done
wait
print_rows
failed=0
for t in "${targets[@]}"; do
  if ! [ -e "$probe/row-$t" ] || ! grep -q ' ok$' "$probe/row-$t"; then
    failed=1
  fi
done
exit "$failed"
