#!/usr/bin/env bash
# Formats the C and C++ sources git tracks with clang-format and the
# style in .clang-format.
#
#   bash scripts/format.sh           formats them in place
#   bash scripts/format.sh --check   changes nothing; fails, naming the files,
#                                    when any is not formatted (CI)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

check=
case ${1:-} in
  --check) check=1 ;;
  "") ;;
  *)
    echo "usage: bash scripts/format.sh [--check]" >&2
    exit 2
    ;;
esac
if ! command -v clang-format >/dev/null; then
  echo "format: clang-format is missing (bash scripts/deps.sh installs it)" >&2
  exit 1
fi

mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
if [[ -z $check ]]; then
  clang-format -i --style=file "${files[@]}"
  echo "format: ${#files[@]} files formatted"
  exit 0
fi
unformatted=()
for f in "${files[@]}"; do
  clang-format --style=file --dry-run --Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done
if ((${#unformatted[@]} > 0)); then
  echo "format: ${#unformatted[@]} of ${#files[@]} files are not formatted" \
    "(bash scripts/format.sh formats them):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "format: all ${#files[@]} files are formatted"
