#!/usr/bin/env bash
# Installs what Vantrel needs to build, test and run on Debian. Idempotent: packages that
# are already present are left alone, and apt is only touched when something is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
    libicu-dev libxlsxwriter-dev libgeographiclib-dev libeigen3-dev libsuitesparse-dev
    libblas-dev libopenblas0-serial
    fonts-wqy-zenhei qt6-translations-l10n
    xvfb xauth imagemagick xdg-utils locales unzip poppler-utils
    librsvg2-bin dpkg-dev desktop-file-utils appstream file
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
