#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test (Qt without a display). Ends with the build's and the tests' wall times and
# the count of passed and failed test entries.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts-common.sh
kes_install_missing
kes_install_missing $KES_TEST_PACKAGES || echo "Going on without: $KES_TEST_PACKAGES"
build_start=$(date +%s)
# A new test build takes clang where the machine has it (CXX chooses otherwise); a build folder
# keeps the compiler it was made with.
compiler=()
if [ ! -f build/test/CMakeCache.txt ] && [ -z "${CXX:-}" ] && command -v clang++ > /dev/null; then
    compiler=(-DCMAKE_CXX_COMPILER=clang++)
fi
# KES_WERROR=ON (the CI build) turns every compiler warning into an error.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKES_SANITIZE=ON -DKES_WERROR="${KES_WERROR:-OFF}" \
    "${compiler[@]}" > /dev/null
cmake --build build/test -j "$(kes_jobs)"
build_end=$(date +%s)
cd build/test
status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(kes_test_jobs)" "$@" | tee ctest-output.txt || status=$?
test_end=$(date +%s)
echo "Build wall time: $((build_end - build_start)) s"
echo "Test wall time: $((test_end - build_end)) s"
# CTest's own summary line, restated last: "N tests failed out of M".
summary=$(grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" ctest-output.txt | tail -1 || true)
if [[ $summary =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
    echo "CTest: $((BASH_REMATCH[2] - BASH_REMATCH[1])) passed, ${BASH_REMATCH[1]} failed"
fi
exit $status
