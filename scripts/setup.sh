#!/usr/bin/env bash
# Installs, from Debian's packages, everything the project needs to build, test and run.
# Idempotent: returns quickly when every package is already present.
set -euo pipefail

# fonts-liberation2: the window's fields name Arial, whose metrics Liberation Sans keeps (without it
# fontconfig falls back to the wider DejaVu Sans and the status bar's texts no longer fit).
PACKAGES=(
  cmake g++ ninja-build pkg-config ccache git xz-utils
  libgtest-dev libgmock-dev
  qtbase5-dev qtbase5-dev-tools libqt5opengl5-dev libqt5sql5-sqlite libqt5sql5-psql
  libqt5svg5-dev libqt5charts5-dev libqt5websockets5-dev qtdeclarative5-dev
  qtpositioning5-dev qtlocation5-dev qml-module-qtlocation qml-module-qtpositioning
  qml-module-qtquick-controls2 qml-module-qtquick2 qml-module-qtquick-window2 libqt5location5-plugins
  libspdlog-dev libfmt-dev libconcurrentqueue-dev libassimp-dev libfreetype-dev libproj-dev
  python3-dev libpyside2-dev libshiboken2-dev shiboken2 libclang-common-14-dev
  python3-pyside2.qtcore python3-pyside2.qtgui python3-pyside2.qtwidgets python3-pyside2.qtsql python3-pytest python3-mypy
  libsqlite3-dev libpq-dev postgresql postgresql-common sqlite3 xvfb xauth libgl1-mesa-dri fonts-noto-cjk
  fonts-liberation2
  breeze-icon-theme qttranslations5-l10n ffmpeg qt5-image-formats-plugins
  xdg-utils mupdf
)

# One query for every package: names dpkg does not know at all are missing too.
declare -A installed=()
while read -r name state; do
  [ "$state" = "installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages and not root: run this script as root." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
