#!/usr/bin/env bash
# Configures and builds one of the two build trees:
#   scripts/build.sh debug    -> build/debug   (tests, AddressSanitizer + UBSan)
#   scripts/build.sh release  -> build/release (the program and the benchmarks)
#   scripts/build.sh fuzz     -> build/fuzz    (clang: every library and program of src/ and the fuzz
#                                harnesses as libFuzzer programs, no tests)
#   scripts/build.sh package  -> build/release/tovek_<version>_<arch>.deb (the release tree's installed
#                                programs only, packaged by CPack and checked by scripts/check-install.sh)
# Every tree takes every warning as an error.
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-debug}"
# TOVEK_BUILD_DIR puts the tree elsewhere (several builds side by side).
tree="$kind"
[ "$kind" = package ] && tree=release
dir="${TOVEK_BUILD_DIR:-build/$tree}"
export CCACHE_BASEDIR="$PWD"
export CCACHE_COMPILERCHECK=content
case "$kind" in
  debug)
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVEK_SANITIZE=ON -DTOVEK_BUILD_TESTS=ON \
      -DCMAKE_COMPILE_WARNING_AS_ERROR=ON ;;
  release|package)
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVEK_BUILD_TESTS=ON -DTOVEK_BUILD_BENCH=ON \
      -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
    if [ "$kind" = package ]; then
      shift || true
      # What the package installs (cmake/TovekInstall.cmake), then the
      # package from it and the check of what it installs.
      targets="tovek dtl_3 dtl_4 tovek_sample_data tovek_fill tovek_icons"
      # shellcheck disable=SC2086
      cmake --build "$dir" --target $targets "$@"
      (cd "$dir" && cpack -G DEB)
      deb=$(ls -t "$dir"/tovek_*.deb | head -n 1)
      scripts/check-install.sh --deb "$deb"
      echo "build: $deb"
      exit 0
    fi ;;
  fuzz)
    # Unoptimised and without debug information: the tree shows that the
    # harnesses compile and link with libFuzzer (see tests/fuzz/README.md),
    # and that clang finds nothing to warn of in src/, whose every library and
    # program it compiles (the GCC trees do not see what clang warns of).
    CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
      -DCMAKE_C_FLAGS_DEBUG=-O0 -DTOVEK_LIBFUZZER=ON -DTOVEK_SANITIZE=ON -DTOVEK_BUILD_TESTS=ON \
      -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
    shift || true
    targets="$(sed -n 's/^tovek_fuzz(\([a-z_0-9]*\).*/fuzz_\1/p' tests/CMakeLists.txt)
$(sed -n 's/^ *tovek_library(\([a-z_0-9]*\).*/\1/p' src/CMakeLists.txt) tovek dtl_3 dtl_4"
    # shellcheck disable=SC2086
    exec cmake --build "$dir" --target $targets "$@" ;;
  *) echo "usage: $0 debug|release|fuzz|package" >&2; exit 2 ;;
esac
shift || true
cmake --build "$dir" "$@"
