#!/usr/bin/env bash
# Builds the client and its benchmarks with the client's own flags (no tests), runs every benchmark
# and prints one markdown table of figures, baselines and ratios, with the machine it ran on.
#   scripts/bench.sh [build-dir]      (default build-bench)
# The benchmarks run the built client in a private root (scripts/in-private-root.sh), where its
# settings file and endpoint map are its own, so this needs root (or user namespaces). The client's
# diagnostics of each benchmark are kept in <build-dir>/bench/<benchmark>.log. What it builds and
# runs goes to standard error as it goes, the table alone to standard output.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-bench}

if [[ ${VANTORIX_PRIVATE_ROOT:-} != inside ]]; then
    echo "bench.sh: building the client and the benchmarks in $build_dir (RelWithDebInfo)" >&2
    scripts/install-packages.sh --check scripts/packages.txt
    scripts/build.sh "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTORIX_TESTS=OFF \
        -DVANTORIX_BENCH=ON >&2
    exec scripts/in-private-root.sh bash scripts/bench.sh "$build_dir"
fi

bin=$build_dir/bench
load=$(cut -d' ' -f1-3 /proc/loadavg)
out=$(mktemp)
trap 'rm -f "$out"' EXIT
table=()
notes=()
# bench <name> <command...>: runs one benchmark and keeps its rows ("| ...") and notes ("> ...").
bench() {
    local name=$1 started=$SECONDS
    shift
    echo "bench.sh: running $name ($((++run)) of $runs)" >&2
    if ! "$@" >"$out" 2>"$bin/$name.log"; then
        echo "$name failed; its log is $bin/$name.log" >&2
        exit 1
    fi
    echo "bench.sh: $name done in $((SECONDS - started)) s" >&2
    mapfile -t -O "${#table[@]}" table < <(grep '^| ' "$out" || true)
    mapfile -t -O "${#notes[@]}" notes < <(grep '^> ' "$out" || true)
}

run=0 runs=5
command -v xvfb-run >/dev/null && runs=6
bench bench-start env QT_QPA_PLATFORM=offscreen "$bin/bench-start"
if command -v xvfb-run >/dev/null; then
    # The same on an X server, the platform a user's desktop runs.
    bench bench-start-xvfb env QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1024x768x24" "$bin/bench-start"
else
    echo "bench.sh: no xvfb-run (scripts/packages-screen.txt), so no start on xcb" >&2
fi
bench bench-responsiveness "$bin/bench-responsiveness"
bench bench-request "$bin/bench-request"
bench bench-refill "$bin/bench-refill"
bench bench-cancel "$bin/bench-cancel"

cpu=$(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')
os=$(. /etc/os-release && echo "$PRETTY_NAME")
qt=$(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null || echo unknown)
curl=$(dpkg-query -W -f='${Version}' libcurl4 2>/dev/null || echo unknown)
echo "Machine: $cpu, $(nproc) cores, kernel $(uname -r), $os; Qt $qt, libcurl $curl;" \
    "load average at the start $load, at the end $(cut -d' ' -f1-3 /proc/loadavg)."
echo
echo 'Command: `bash scripts/bench.sh`'
echo
echo "| Measure | Client | Baseline | Ratio | Goal | Met |"
echo "|---|---|---|---|---|---|"
printf '%s\n' "${table[@]}" | sed 's/Qt platform xcb/Qt platform xcb on Xvfb/'
for note in "${notes[@]}"; do
    printf '\n%s\n' "${note/#> Start phases on xcb/> Start phases on xcb (Xvfb)}"
done
