#!/usr/bin/env bash
# Installs the Debian 12 packages the game, its content tool and its tests need, when any is missing
# (with --game, only those of the game and its content tool).
# Runs as root directly or through sudo; does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libwebp-dev libjpeg-dev libpng-dev libmp3lame-dev
  nodejs npm
  fonts-crosextra-carlito fonts-open-sans fonts-dejavu-core
)
# --game: only what building and playing the game needs; without it, also what the tests,
# benchmarks, fuzzing and packaging need.
lists=("$(dirname "$0")/packages.txt")
[[ "${1:-}" == --game ]] || lists+=("$(dirname "$0")/packages-tests.txt")
for extra_list in "${lists[@]}"; do
  [[ -f "$extra_list" ]] || continue
  while read -r name _; do
    [[ -n "$name" && "$name" != \#* ]] && packages+=("$name")
  done <"$extra_list"
done

# A machine may carry Node.js from elsewhere (npm bundled with it); Debian's packages would conflict.
has_command() { command -v "$1" >/dev/null 2>&1; }

# One dpkg query for the whole list: a start with everything in place costs a few milliseconds,
# not a process per package.
declare -A installed=()
# The status is want, error and state ("install ok installed"); a held package is there too.
while read -r name _ flag state; do
  [[ "$flag" == ok && "$state" == installed ]] && installed[${name%%:*}]=1
done < <(dpkg-query -W -f='${binary:Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)

missing=()
for p in "${packages[@]}"; do
  case "$p" in
    nodejs) has_command node && continue ;;
    npm) has_command npm && continue ;;
  esac
  [[ -n "${installed[$p]:-}" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  sudo_cmd=()
elif command -v sudo >/dev/null; then
  sudo_cmd=(sudo)
else
  echo "error: packages are missing (${missing[*]}) and neither root nor sudo is available;" \
    "run 'su -c ./setup/bootstrap.sh' once as root, then start again" >&2
  exit 1
fi
"${sudo_cmd[@]}" apt-get update -qq
# Through env: sudo drops the caller's environment, and a question from a package's setup would
# stop the first start.
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
