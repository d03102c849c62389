#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. When no data
# folder exists yet, a sample one is made first; an existing folder is never
# touched.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh release --target tovek tovek_sample_data
# Probes drives C: to I: (C: is the home folder unless ~/.config/tovek/drives.conf
# says otherwise) for tovek\temp.fan and builds a sample folder in C:\tovek only
# when none has one. When it refuses (a C:\tovek that is not a data folder), the
# program still starts and reports the missing data itself.
build/release/tools/tovek_sample_data --if-missing ||
    echo "run.sh: no sample data folder was made (see above); starting the program anyway" >&2
exec build/release/src/tovek "$@"
