#!/usr/bin/env bash
# Installs what is missing, builds the game and its assets (no tests, no benchmarks) and starts it
# in a window. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
./setup/bootstrap.sh --game
if [[ $# -gt 0 ]]; then exec make run ARGS="$*"; fi
exec make run
