#!/usr/bin/env bash
# Configures and builds one of the two build trees:
#   scripts/build.sh debug    -> build/debug   (tests, AddressSanitizer + UBSan)
#   scripts/build.sh release  -> build/release (the program and the benchmarks)
#   scripts/build.sh fuzz     -> build/fuzz    (clang: the fuzz harnesses as libFuzzer programs, nothing else)
# The GCC trees take every warning as an error.
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-debug}"
# TOVEK_BUILD_DIR puts the tree elsewhere (several builds side by side).
dir="${TOVEK_BUILD_DIR:-build/$kind}"
export CCACHE_BASEDIR="$PWD"
export CCACHE_COMPILERCHECK=content
case "$kind" in
  debug)
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVEK_SANITIZE=ON -DTOVEK_BUILD_TESTS=ON \
      -DCMAKE_COMPILE_WARNING_AS_ERROR=ON ;;
  release)
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVEK_BUILD_TESTS=ON -DTOVEK_BUILD_BENCH=ON \
      -DCMAKE_COMPILE_WARNING_AS_ERROR=ON ;;
  fuzz)
    # Unoptimised and without debug information: the tree only shows that the
    # harnesses compile and link with libFuzzer (see tests/fuzz/README.md).
    CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
      -DCMAKE_C_FLAGS_DEBUG=-O0 -DTOVEK_LIBFUZZER=ON -DTOVEK_SANITIZE=ON -DTOVEK_BUILD_TESTS=ON
    shift || true
    targets=$(sed -n 's/^tovek_fuzz(\([a-z_0-9]*\).*/fuzz_\1/p' tests/CMakeLists.txt)
    # shellcheck disable=SC2086
    exec cmake --build "$dir" --target $targets "$@" ;;
  *) echo "usage: $0 debug|release|fuzz" >&2; exit 2 ;;
esac
shift || true
cmake --build "$dir" "$@"
