#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and runs each
# for a fixed time, starting from a copy of its seed corpus in fuzz/corpus.
#   scripts/fuzz-smoke.sh [seconds-per-target]        (default 20)
# Exits non-zero when any target crashes, leaks, reports undefined behaviour, times out on one
# input or runs out of memory; the input that did it is kept under <build-dir>/fuzz-findings.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
build_dir=build-fuzz

# clang and its fuzzing runtime come with the test packages.
scripts/install-packages.sh --check scripts/packages.txt scripts/packages-test.txt
scripts/build.sh "$build_dir" -DVANTORIX_WERROR=ON -DVANTORIX_FUZZ=ON -DVANTORIX_TESTS=OFF \
    -DCMAKE_CXX_COMPILER=clang++

# Target and the longest input worth trying: files and replies are small documents, the texts
# one field.
targets=(
    fuzz_reply:65536
    fuzz_settings_file:65536
    fuzz_endpoint_map:65536
    fuzz_password_text:4096
    fuzz_attribute_data:4096
    fuzz_url_encoding:4096
    fuzz_request_url:4096
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings=$build_dir/fuzz-findings
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=0
for entry in "${targets[@]}"; do
    name=${entry%%:*}
    max_len=${entry##*:}
    corpus=$work/$name/corpus
    artifacts=$work/$name/artifacts
    log=$work/$name/log
    mkdir -p "$corpus" "$artifacts"
    cp fuzz/corpus/"$name"/* "$corpus"/
    options=(-max_total_time="$seconds" -rss_limit_mb=2048 -max_len="$max_len" -timeout=10
             -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$artifacts"/)
    case $name in
        fuzz_settings_file | fuzz_endpoint_map) options+=(-dict=fuzz/plist.dict) ;;
    esac

    status=ok
    "$build_dir/fuzz/$name" "${options[@]}" "$corpus" >"$log" 2>&1 || status=failed
    # A report that did not end the run still fails it.
    if grep -qE '^(==[0-9]+==)?ERROR: |runtime error: |^SUMMARY: ' "$log"; then
        status=failed
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$name: $status, ${runs:-0} runs in ${seconds}s, corpus $(ls "$corpus" | wc -l) inputs"
    if [[ $status != ok ]]; then
        failed=1
        mkdir -p "$findings/$name"
        cp "$log" "$artifacts"/* "$findings/$name"/ 2>/dev/null || true
        grep -E 'ERROR|SUMMARY|runtime error|#[0-9]+ ' "$log" | head -30 | sed 's/^/    /'
        echo "    log and input kept in $findings/$name"
    fi
done
exit "$failed"
