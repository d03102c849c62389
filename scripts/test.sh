#!/usr/bin/env bash
# Installs what is missing, checks the layout of the sources, builds the
# debug tree (AddressSanitizer + UBSan, warnings as errors) and, with clang,
# every library and program of src/ and the fuzz harnesses (warnings as
# errors as well), and runs every test headless, under a
# locale that writes numbers with a decimal comma (de_DE.UTF-8, generated here
# when missing), so that nothing the program reads or writes depends on the
# user's locale; then runs each fuzz harness once over its corpus, and
# installs the debug tree into a scratch root and checks the installed copy
# (scripts/check-install.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Every source file keeps the layout .clang-format states: a file that differs
# fails the run before anything is built (`clang-format -i FILE` lays it out).
git ls-files -z '*.cpp' '*.h' |
  xargs -0 -r -n 40 -P "$(nproc 2>/dev/null || echo 2)" clang-format --dry-run -Werror
scripts/build.sh debug
# src/ with clang's warnings, and the fuzz harnesses as libFuzzer programs
# (clang only), run over their corpora after the tests.
fuzz=0
if command -v clang++ >/dev/null 2>&1; then
  scripts/build.sh fuzz
  fuzz=1
fi
test_locale=de_DE.UTF-8
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null 2>&1 && SUDO="sudo"
  $SUDO localedef -i de_DE -f UTF-8 "$test_locale"
fi
export LANG="$test_locale" LC_ALL="$test_locale"
export QT_QPA_PLATFORM=offscreen
# Leak detection is on; tests/lsan.supp names the one-time allocations of
# Qt and the system libraries that stay until exit.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build/debug --output-on-failure -j "$jobs" "$@"
# Each harness of the clang tree reads every input of its corpus once
# (-runs=0, a few seconds): a harness that dies on one, or a sanitizer that
# reports, fails the run.
if [ "$fuzz" -eq 1 ]; then
  ctest --test-dir build/fuzz -R '^fuzz_corpus\.' --no-tests=error --output-on-failure -j "$jobs"
fi
# The program as installed: its files, desktop entry, metadata and icons, and
# the programs it brings found from its own folder.
scripts/check-install.sh build/debug
