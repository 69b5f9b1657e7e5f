#!/usr/bin/env bash
# Installs clang with its sanitizer and libFuzzer runtimes from the Debian packages, for
# scripts/fuzz.sh and scripts/sanitize.sh. Not part of install-deps.sh: the normal build, the
# tests and CI use GCC and need none of it.
set -euo pipefail

PACKAGES=(clang libclang-rt-dev)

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
