#!/usr/bin/env bash
# Installs what is missing, builds the optimised program and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts-common.sh
kes_install_missing
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKES_BUILD_TESTS=OFF > /dev/null
cmake --build build/release --target ZQ731 -j "$(kes_jobs)"
# A desktop program: without a display Qt could only abort.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    echo "ZQ731 needs a display: run ./run.sh from a desktop session (DISPLAY or WAYLAND_DISPLAY set)," >&2
    echo "or without a screen as: QT_QPA_PLATFORM=offscreen ./run.sh" >&2
    exit 1
fi
exec ./build/release/ZQ731 "$@"
