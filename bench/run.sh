#!/usr/bin/env bash
# Builds and runs the benchmarks: the decimal core, the complex operations and the list and matrix
# work (ours against decimal128, with the time ratio per operation), the expression evaluator and
# the spreadsheet's recalculation (ours against muParser, likewise), the integral and Solve( (ours
# against Boost.Math, likewise, with the evaluations of each), the probability distributions (ours
# against Boost.Math's distributions), determinant, inverse, linear systems, the real roots of
# cubics and the sort with companion lists
# (ours against Eigen on 16-digit decimals and against decimal128, likewise), the token code
# converters (bytes of input per second), a link waiting on a silent calculator (the share of a
# core it uses, its wake-ups per second), a graph drawing against the evaluations of its points
# and a counting program against its value work called directly (the ratios), and the statistics
# calculations, fits and Householder least squares against Boost.Math and Eigen, and the finance
# day counts against std::chrono and the finance rate solve, IRR and interest sum against Boost.Math.
# Installs its packages when missing.
# Usage: bench/run.sh [decimal|complex|lists|codes|waits|graphs|programs|expressions|sheets|methods|gsolve|tables|recursion|finance|distributions|linalg|stat] [Google Benchmark arguments...]
# Without a name all run. BUILD_DIR overrides the build folder (default: build/bench).
set -euo pipefail
cd "$(dirname "$0")/.."
. ./scripts-common.sh
kes_install_missing cmake ninja-build g++ pkg-config libusb-1.0-0-dev $KES_BENCH_PACKAGES
build="${BUILD_DIR:-build/bench}"
cmake -S bench -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" -j "$(kes_jobs)"
# The library's upward calls, each reached in the static archive the programs link.
"$build/UpwardCallsCheck"
# The ratio table's rows, each in its own time unit.
"$build/RatioReporterCheck"
programs=(DecimalBench ComplexBench ListBench ListFunctionBench MatrixRowBench CodeBench WaitBench GraphBench ProgramBench)
[ -x "$build/ExprBench" ] && programs+=(ExprBench)
[ -x "$build/SheetBench" ] && programs+=(SheetBench)
programs+=(SheetSortBench)
if [ -x "$build/MethodBench" ]; then
    programs+=(MethodBench DistBench GSolveBench TableBench RecursionBench FinanceBench)
else
    echo "MethodBench and DistBench are not built: Boost.Math is missing (install it with: sudo apt-get install libboost-dev)"
fi
if [ -x "$build/LinalgBench" ]; then
    programs+=(LinalgBench)
else
    echo "LinalgBench is not built: Eigen or Boost is missing (sudo apt-get install libeigen3-dev libboost-dev)"
fi
if [ -x "$build/StatBench" ]; then
    programs+=(StatBench)
else
    echo "StatBench is not built: Eigen or Boost is missing (sudo apt-get install libeigen3-dev libboost-dev)"
fi
case "${1:-}" in
    decimal) programs=(DecimalBench); shift ;;
    complex) programs=(ComplexBench); shift ;;
    lists) programs=(ListBench ListFunctionBench MatrixRowBench); shift ;;
    codes) programs=(CodeBench); shift ;;
    waits) programs=(WaitBench); shift ;;
    graphs) programs=(GraphBench); shift ;;
    programs) programs=(ProgramBench); shift ;;
    expressions) programs=(ExprBench); shift ;;
    sheets) programs=(SheetSortBench); [ -x "$build/SheetBench" ] && programs+=(SheetBench); shift ;;
    methods) programs=(MethodBench); shift ;;
    gsolve) programs=(GSolveBench); shift ;;
    tables) programs=(TableBench); shift ;;
    recursion) programs=(RecursionBench); shift ;;
    finance) programs=(FinanceBench); shift ;;
    distributions) programs=(DistBench); shift ;;
    linalg) programs=(LinalgBench); shift ;;
    stat) programs=(StatBench); shift ;;
esac
# Without arguments: five repetitions of each benchmark, medians compared.
if [ $# -eq 0 ]; then
    set -- --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
fi
for program in "${programs[@]}"; do
    "$build/$program" "$@"
done
