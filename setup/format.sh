#!/usr/bin/env bash
# Keeps the C++ sources in the repository's clang-format style (.clang-format, Debian 12's
# clang-format 14). `setup/format.sh` rewrites every file that drifts; `setup/format.sh --check`
# only lists them and fails, which is what the test run does.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
[ "${1:-}" = "--check" ] && check=1

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Tracked files and new ones not yet added, so a file drifts before it is committed too.
    mapfile -t files < <( { git ls-files -- '*.cpp' '*.h'; git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } | sort -u)
else
    mapfile -t files < <(find src tests bench tools -name '*.cpp' -o -name '*.h' | grep -v '/node_modules/' | sort)
fi

# Each file against its formatted self, several at a time.
mapfile -t drifted < <(printf '%s\0' "${files[@]}" | xargs -0 -r -n 20 -P "$(nproc)" sh -c \
    'for f; do [ -f "$f" ] && ! clang-format --style=file "$f" | cmp -s - "$f" && echo "$f"; done; true' sh | sort)

if [ "${#drifted[@]}" -eq 0 ]; then
    exit 0
fi
if [ "$check" -eq 1 ]; then
    printf 'not in the repository'"'"'s clang-format style:\n' >&2
    printf '  %s\n' "${drifted[@]}" >&2
    printf 'fix them with: make format   (or: clang-format -i FILE)\n' >&2
    exit 1
fi
clang-format --style=file -i "${drifted[@]}"
printf 'formatted %d file(s)\n' "${#drifted[@]}"
