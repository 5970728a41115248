#!/usr/bin/env bash
# Installs what KOVA Assistant needs on Debian, then configures and builds it (Release).
#   ./setup.sh              install packages, configure, build into ./build
#   BUILD_DIR=dir ./setup.sh   build elsewhere
#   SKIP_APT=1 ./setup.sh   skip the package step (packages already there)
#   WERROR=ON ./setup.sh    treat compiler warnings as errors (as CI does)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-qpa-plugins
    libqt6sql6-sqlite libqt6sql6-psql postgresql libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation fonts-dseg
    sqlite3 poppler-utils python3 pxlib-dev qt6-translations-l10n lintian
    qt6-httpserver-dev qt6-websockets-dev curl openssl
    clang libclang-rt-14-dev llvm-14 clang-format
)

if [ "${SKIP_APT:-0}" != 1 ]; then
    missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        SUDO=""
        [ "$(id -u)" -ne 0 ] && SUDO="sudo"
        $SUDO apt-get update
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
    fi
fi

BUILD_DIR="${BUILD_DIR:-build}"
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" \
    -DCMAKE_COMPILE_WARNING_AS_ERROR="${WERROR:-OFF}" "${LAUNCHER[@]}"
cmake --build "$BUILD_DIR" -j "$(nproc)"
