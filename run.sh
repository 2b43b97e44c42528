#!/usr/bin/env bash
# Installs what is missing, builds the optimised program and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts-common.sh
kes_install_missing
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKES_BUILD_TESTS=OFF > /dev/null
cmake --build build/release --target ZQ731 -j "$(kes_jobs)"
exec ./build/release/ZQ731 "$@"
