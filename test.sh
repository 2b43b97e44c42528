#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test (Qt without a display).
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts-common.sh
kes_install_missing
kes_install_missing $KES_TEST_PACKAGES || echo "Going on without: $KES_TEST_PACKAGES"
# KES_WERROR=ON (the CI build) turns every compiler warning into an error.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKES_SANITIZE=ON -DKES_WERROR="${KES_WERROR:-OFF}" > /dev/null
cmake --build build/test -j "$(kes_jobs)"
cd build/test
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(kes_jobs)" "$@"
