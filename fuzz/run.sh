#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# into build/fuzz and runs each for the given seconds (default 60), seeded from fuzz/corpus/<target>/.
# New inputs the fuzzer finds go to build/fuzz/corpus/<target>/ (the committed corpus stays as it
# is), crashes to build/fuzz/crashes/<target>/, each target's log to build/fuzz/logs/<target>.log.
#
#   fuzz/run.sh [seconds] [target...]
#   fuzz/run.sh seeds [target...]      each target once over its committed seeds, no fuzzing (CI)
#
# FUZZ_LIBRARY_DIR names a sanitizer build (./test.sh's build/test) whose libraries the programs link
# instead of compiling the libraries again; they carry no coverage counters, so use it for the seeds
# mode only (CI, right after its test stage), with a BUILD_DIR of its own.
#
# FUZZ_JOBS targets run at once (default 4). Exits non-zero when any target found a crash, or in the
# seeds mode when any seed fails. KES_WERROR=ON turns every compiler warning into an error, as in
# ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
[ $# -gt 0 ] && shift
build="${BUILD_DIR:-build/fuzz}"
# Targets that write files do it thousands of times a second: keep them in memory when possible.
if [ -z "${KES_TEMP_DIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export KES_TEMP_DIR=/dev/shm
fi
jobs="${FUZZ_JOBS:-4}"

for tool in clang++ cmake ninja; do
    command -v "$tool" > /dev/null || { echo "fuzz/run.sh needs $tool" >&2; exit 2; }
done
# Optimised as a fuzzing run needs (FUZZ_OPTIMIZE, default -O2; CI, which only runs the seeds,
# compiles in a third of the time with -O0); a crash report names files and lines, which line
# tables alone give, at a fraction of full debug information's compile time.
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="${FUZZ_OPTIMIZE:--O2} -gline-tables-only -DNDEBUG" -DKES_FUZZ=ON -DKES_WERROR="${KES_WERROR:-OFF}" \
      -DKES_LIBRARY_DIR="${FUZZ_LIBRARY_DIR:-}" > /dev/null
cmake --build "$build" -j "$jobs"

if [ $# -gt 0 ]; then
    targets=("$@")
else
    IFS=';' read -r -a targets < "$build/fuzz-targets.txt" || true
fi

run_one() {
    local target="$1"
    rm -rf "$build/crashes/$target"
    mkdir -p "$build/corpus/$target" "$build/crashes/$target" "$build/logs"
    # Leaks are real findings too; -rss_limit_mb bounds a runaway allocation.
    "$build/fuzz/${target}Fuzzer" "$build/corpus/$target" "fuzz/corpus/$target" \
        -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$target/" > "$build/logs/$target.log" 2>&1
}

# Each committed seed of the target run once: named as files, the inputs are run as given and none
# is written anywhere. The time limit only guards against a seed that hangs: the replay decides
# nothing by time, since the unoptimised CI build takes the longest seed 20 s on an idle machine and
# a busy one any multiple of that (a slow input is a finding of the fuzzing runs above).
run_seeds() {
    local target="$1" seeds=()
    mkdir -p "$build/crashes/$target" "$build/logs"
    [ -d "fuzz/corpus/$target" ] && mapfile -d '' seeds < <(find "fuzz/corpus/$target" -type f -print0 | sort -z)
    if [ ${#seeds[@]} -eq 0 ]; then
        echo "no seeds in fuzz/corpus/$target" > "$build/logs/$target.log"
        return 1
    fi
    "$build/fuzz/${target}Fuzzer" -rss_limit_mb=2048 -timeout=600 \
        -artifact_prefix="$build/crashes/$target/" "${seeds[@]}" > "$build/logs/$target.log" 2>&1
}

# run_each_target JOB: runs JOB <target> for every target, $jobs at a time.
run_each_target() {
    local running=0
    for target in "${targets[@]}"; do
        "$1" "$target" &
        running=$((running + 1))
        if [ "$running" -ge "$jobs" ]; then
            wait -n || true
            running=$((running - 1))
        fi
    done
    wait
}

if [ "$seconds" = seeds ]; then
    # One status file per target, written by the target's own run.
    status_dir="$build/seed-status"
    rm -rf "$status_dir"
    mkdir -p "$status_dir"
    seed_job() {
        if run_seeds "$1"; then echo ok; else echo failed; fi > "$status_dir/$1"
    }
    run_each_target seed_job
    failed=()
    for target in "${targets[@]}"; do
        runs=$(grep -c '^Executed ' "$build/logs/$target.log" || true)
        printf '%-18s %4s seeds  %s\n' "$target" "$runs" "$(cat "$status_dir/$target")"
        [ "$(cat "$status_dir/$target")" = ok ] || failed+=("$target")
    done
    if [ ${#failed[@]} -gt 0 ]; then
        echo "Seeds fail in: ${failed[*]} (see $build/logs/)" >&2
        exit 1
    fi
    echo "${#targets[@]} fuzz targets ran over their seeds"
    exit 0
fi

fuzz_job() {
    run_one "$1" || true
}
run_each_target fuzz_job

failed=()
for target in "${targets[@]}"; do
    log="$build/logs/$target.log"
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    crashes=$(find "$build/crashes/$target" -type f | wc -l)
    printf '%-14s %12s runs  %s crash files\n' "$target" "$runs" "$crashes"
    # A clean run ends with "Done"; anything else (a crash, a leak, a time-out) is a finding.
    if [ "$crashes" -gt 0 ] || ! grep -q '^Done ' "$log"; then
        failed+=("$target")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "Findings in: ${failed[*]} (see $build/logs/ and $build/crashes/)" >&2
    exit 1
fi
