#!/usr/bin/env bash
# Prints the node_modules folder that holds playwright-core, pinned by package-lock.json and
# installed once with `npm ci` into .cache/web/npm-<digest> (the browser tests and the web
# benchmark share it). Fails when npm cannot install it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
digest=$(cat "$here/package.json" "$here/package-lock.json" | sha256sum | cut -c1-16)
modules="$root/.cache/web/npm-$digest"
if [[ ! -d "$modules/node_modules/playwright-core" ]]; then
  staging="$modules.tmp.$$"
  rm -rf "$staging" && mkdir -p "$staging"
  cp "$here/package.json" "$here/package-lock.json" "$staging/"
  (cd "$staging" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >&2) ||
    { rm -rf "$staging"; echo "npm could not install playwright-core (no network and no cache?)" >&2; exit 1; }
  rm -rf "$modules" && mv "$staging" "$modules"
fi
echo "$modules/node_modules"
