#!/usr/bin/env bash
# Runs the web page's browser tests: playwright-core (pinned by package-lock.json, installed once
# with `npm ci` into .cache/web/npm-<digest>) drives the chromium found on PATH against the test
# page served from a folder on localhost.
# Usage: tests/web/run.sh SITE_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
site=${1:?usage: run.sh SITE_FOLDER}
if [[ ! -f "$site/index.html" ]]; then
  echo "no web test page in $site: 'make web' builds it (skipped)"
  exit 77
fi
command -v chromium >/dev/null || { echo "chromium is not on PATH (Debian's chromium package)" >&2; exit 1; }
digest=$(cat "$here/package.json" "$here/package-lock.json" | sha256sum | cut -c1-16)
modules="$root/.cache/web/npm-$digest"
if [[ ! -d "$modules/node_modules/playwright-core" ]]; then
  staging="$modules.tmp.$$"
  rm -rf "$staging" && mkdir -p "$staging"
  cp "$here/package.json" "$here/package-lock.json" "$staging/"
  (cd "$staging" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) ||
    { rm -rf "$staging"; echo "npm could not install playwright-core (no network and no cache?)" >&2; exit 1; }
  rm -rf "$modules" && mv "$staging" "$modules"
fi
export NODE_PATH="$modules/node_modules"
export ZORVEL_WEB_SITE=$(cd "$site" && pwd)
export ZORVEL_WEB_SHOTS="${ZORVEL_WEB_SHOTS:-$ZORVEL_WEB_SITE/../shots}"
cd "$here"
exec node --test --test-concurrency=1 "$here/page.test.mjs"
