#!/usr/bin/env bash
# Installs what is missing, builds, creates the database beside the program if absent, starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh
db="build/bin/ZRQData1.mdb"
if [ ! -e "$db" ]; then
  build/bin/huizhan-cli --db "$db" init
fi
exec build/bin/huizhan "$@"
