#!/usr/bin/env bash
# Configures and builds one of the two build trees:
#   scripts/build.sh debug    -> build/debug   (tests, AddressSanitizer + UBSan)
#   scripts/build.sh release  -> build/release (the program and the benchmarks)
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-debug}"
# TOVEK_BUILD_DIR puts the tree elsewhere (several builds side by side).
dir="${TOVEK_BUILD_DIR:-build/$kind}"
export CCACHE_BASEDIR="$PWD"
export CCACHE_COMPILERCHECK=content
case "$kind" in
  debug)
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVEK_SANITIZE=ON -DTOVEK_BUILD_TESTS=ON ;;
  release)
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVEK_BUILD_TESTS=ON -DTOVEK_BUILD_BENCH=ON ;;
  *) echo "usage: $0 debug|release" >&2; exit 2 ;;
esac
shift || true
cmake --build "$dir" "$@"
