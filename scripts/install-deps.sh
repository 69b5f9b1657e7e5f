#!/usr/bin/env bash
# Installs every Debian package that building, running and testing PeloDP needs.
# With the argument "clang" it also installs clang with its sanitizer and libFuzzer runtimes, which
# only scripts/fuzz.sh and scripts/sanitize.sh use (the normal build, the tests and CI use GCC).
# Skips the work when everything is present already.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
    qt6-charts-dev qt6-serialport-dev qt6-connectivity-dev qt6-positioning-dev
    qt6-multimedia-dev libqt6opengl6-dev
    libqt6svg6 qt6-qpa-plugins qt6-translations-l10n
    libsodium-dev sqlite3 libsqlite3-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    poppler-utils xvfb xauth dbus dbus-x11 at-spi2-core fonts-dejavu-core fonts-liberation
)
CLANG_PACKAGES=(clang libclang-rt-dev)

if [ "${1:-}" = clang ]; then
    PACKAGES+=("${CLANG_PACKAGES[@]}")
fi

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -q
$SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
