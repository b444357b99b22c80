#!/usr/bin/env bash
# Runs the web page's browser tests: playwright-core (modules.sh installs it once) drives the
# chromium found on PATH against the test page served from a folder on localhost.
# Usage: tests/web/run.sh SITE_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
site=${1:?usage: run.sh SITE_FOLDER}
if [[ ! -f "$site/index.html" ]]; then
  echo "no web test page in $site: 'make web' builds it (skipped)"
  exit 77
fi
command -v chromium >/dev/null || { echo "chromium is not on PATH (Debian's chromium package)" >&2; exit 1; }
modules=$("$here/modules.sh")
export NODE_PATH="$modules"
export ZORVEL_WEB_SITE=$(cd "$site" && pwd)
export ZORVEL_WEB_SHOTS="${ZORVEL_WEB_SHOTS:-$ZORVEL_WEB_SITE/../shots}"
cd "$here"
exec node --test --test-concurrency=1 "$here/page.test.mjs"
