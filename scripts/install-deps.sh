#!/usr/bin/env bash
# Installs every system package the build, the tests and the program need;
# with --screenshots also the desktop that scripts/screenshots.sh takes the
# pictures of docs/ on. This is the only place that lists system packages.
# Safe to run again: packages already installed are skipped, and apt-get
# update runs at most once.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake ninja-build ccache pkg-config git
  # the layout check of the sources (scripts/test.sh)
  clang-format
  # the fuzz harnesses compiled as libFuzzer programs (scripts/test.sh); the
  # runtime holds libFuzzer and the sanitizers, which clang only recommends
  clang libclang-rt-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # locale data (the tests run under a comma-decimal locale)
  locales
  # windows and controls, printing, sound
  qt6-base-dev qt6-multimedia-dev libgl-dev libxcb1-dev
  # databases
  libsqlite3-dev sqlite3 unixodbc-dev tdsodbc
  # the remote database tests' stand-in server and its ODBC driver
  postgresql odbc-postgresql
  # outside world
  libcurl4-openssl-dev libxlsxwriter-dev unzip
  # Traditional Chinese captions, and the toolkit's own dialogs in Chinese
  fonts-noto-cjk qt6-translations-l10n
  # a family without Chinese glyphs, which the canvas and chart tests print in
  fonts-dejavu-core
  # reading back printed PDF files in the tests
  poppler-utils
  # the installed copy and its Debian package (cmake/TovekInstall.cmake,
  # scripts/check-install.sh): the icons drawn from their SVG, the checks of
  # the desktop entry and the AppStream metadata, the package's library
  # dependencies (dpkg-shlibdeps)
  librsvg2-bin desktop-file-utils appstream dpkg-dev file
  # an X server for the tests that need a real display (a window destroyed
  # by another program)
  xvfb
)
if [ "${1:-}" = "--screenshots" ]; then
  PACKAGES+=(xvfb openbox xdotool imagemagick)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "install-deps: these packages are missing and we are not root: ${missing[*]}" >&2
    exit 1
  fi
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
