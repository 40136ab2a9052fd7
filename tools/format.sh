#!/usr/bin/env bash
# Formats the C++ code with the house style (.clang-format).
#
#   tools/format.sh           rewrites every C++ file git knows of in place
#   tools/format.sh --check   changes nothing; lists the files that differ and fails if any
#
# The style is pinned to clang-format 14 (Debian 12's): another version may lay out the same
# options differently, so the check would fail for nobody's fault.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
case ${1:-} in
  --check) check=1 ;;
  "") ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ] || ! "$format" --version | grep -q 'version 14\.'; then
  echo "$0: clang-format 14 is needed (Debian package clang-format)" >&2
  exit 2
fi

# Every C++ source and header in the tree, generated tables (*.inc) aside.
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
if [ "$check" -eq 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 40 -P "$(nproc)" "$format" -i
  exit 0
fi

# --dry-run --Werror reports every line that would change; list the files once.
report=$(printf '%s\0' "${files[@]}" | xargs -0 -n 40 -P "$(nproc)" "$format" --dry-run 2>&1 || true)
differ=$(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$differ" ]; then
  echo "Not in the house style (tools/format.sh rewrites them):"
  printf '  %s\n' $differ
  exit 1
fi
echo "style: ${#files[@]} files in the house style"
