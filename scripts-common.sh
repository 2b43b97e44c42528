# Shared by run.sh, test.sh, bench/run.sh and .ci/run: installs the Debian packages that are missing
# (only those).
# libqt6svg6 draws the program's icons (SVG).
KES_PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev libqt6svg6 libgl-dev libgtest-dev libusb-1.0-0-dev python3"
# The test build goes faster with these, and builds without them: clang compiles the sanitizer
# build in two thirds of g++'s time, ccache serves its recompiles, mold links it;
# desktop-file-validate checks the desktop entry (its test skips without it).
KES_TEST_PACKAGES="clang ccache mold desktop-file-utils"
# The benchmarks: Google Benchmark, and the libraries they are measured against (decimal128,
# muParser, Boost.Math, Eigen).
KES_BENCH_PACKAGES="libbenchmark-dev libintelrdfpmath-dev libmuparser-dev libboost-dev libeigen3-dev"

# kes_install_missing [package ...]: the program's packages when none are named.
kes_install_missing() {
    local missing=()
    for pkg in ${@:-$KES_PACKAGES}; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        $sudo apt-get update -q
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
    fi
}

# KES_JOBS caps parallel compiles and tests when the machine is shared.
kes_jobs() {
    if [ -n "${KES_JOBS:-}" ]; then echo "$KES_JOBS"; else nproc 2>/dev/null || echo 2; fi
}

# Test programs run two to a core: the link tests wait on pseudo-terminals and on the scripted
# calculators' threads for about a third of their time, which a second program fills.
kes_test_jobs() {
    echo $(($(kes_jobs) * 2))
}
