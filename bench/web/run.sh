#!/usr/bin/env bash
# The web page's benchmark for `make bench`: its figures go into the shared table as
# web_bench.tsv. Without a web build (make web) the table says it was not measured.
# Usage: bench/web/run.sh WEB_BUILD_FOLDER LEVEL_FRAMES_PROGRAM RESULTS_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
web=${1:?usage: run.sh WEB_BUILD_FOLDER LEVEL_FRAMES_PROGRAM RESULTS_FOLDER}
frames=${2:?}
results=${3:?}
mkdir -p "$results"
table="$results/web_bench.tsv"
not_measured() {
  printf 'web page: not measured (%s)\t0\t-\ta web build and chromium\tMISSED\n' "$1" >"$table"
  echo "web benchmark skipped: $1"
  exit 0
}
[[ -f "$web/site/site.json" && -f "$web/test-site/site.json" ]] || not_measured "no web build in $web: make web builds it"
command -v chromium >/dev/null || not_measured "chromium is not on PATH"
modules=$("$root/tests/web/modules.sh") || not_measured "playwright-core could not be installed"
export NODE_PATH="$modules"
export ZORVEL_WEB_SITE=$(cd "$web/site" && pwd)
export ZORVEL_WEB_TEST_SITE=$(cd "$web/test-site" && pwd)
export ZORVEL_LEVEL_FRAMES="$frames"
export ZORVEL_WEB_TABLE="$table"
exec node "$here/webBench.mjs"
