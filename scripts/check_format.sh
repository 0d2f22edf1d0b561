#!/usr/bin/env bash
# Fails when a C++ file under src, tests, bench or tools is not formatted as .clang-format says.
# To mend: clang-format -i on the files it names.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -d '' files < <(find src tests bench tools -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.inl' \) -print0)
if ! clang-format --dry-run --Werror "${files[@]}"; then
    echo "format: run clang-format -i on the files above" >&2
    exit 1
fi
echo "format: ok (${#files[@]} files)"
