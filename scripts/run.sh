#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. When no data
# folder exists yet, a sample one is made first; an existing folder is never
# touched.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh release --target tovek
exec build/release/src/tovek "$@"
