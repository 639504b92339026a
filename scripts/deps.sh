#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need; quick when all are there.
set -euo pipefail
PACKAGES=(
  build-essential cmake pkg-config ccache
  qt6-base-dev libqt6sql6-sqlite libsqlite3-dev libicu-dev qt6-svg-dev qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n libgl-dev
  libxlsxwriter-dev libquazip1-qt6-dev libfreexl-dev
  fonts-arphic-uming fonts-wqy-zenhei
  xvfb xauth poppler-utils
  golang-github-mozillazg-go-pinyin-dev
  postgresql-15 libqt6sql6-psql
)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
