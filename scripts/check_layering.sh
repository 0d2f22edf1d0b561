#!/usr/bin/env bash
# Fails when an include crosses the layers the wrong way:
#   - src/platform (the engine layer) includes only platform/... (no game folder, no app);
#   - src/platform/core includes only platform/core/... (core sits below everything else);
#   - the game folders (every folder of src/ but platform and app) never include app/....
# Project headers are included from src/, so the first part of an include path names its layer.
set -euo pipefail
cd "$(dirname "$0")/.."

# Prints "file:line:path" for every project include ("..." or <...> naming a folder of src/) under $1.
project_includes() {
    local folders
    folders=$(find src -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | paste -sd'|')
    grep -rnE --include='*.h' --include='*.cpp' --include='*.inl' \
        "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($folders)/" "$1" |
        sed -E 's/^([^:]+:[0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">].*/\1:\2/'
}

failures=0
report() {  # file:line:path, the rule broken
    local where=${1%:*} path=${1##*:}
    echo "layering: $where includes \"$path\": $2" >&2
    failures=$((failures + 1))
}

while IFS= read -r hit; do
    [[ ${hit##*:} == platform/* ]] || report "$hit" "src/platform includes only platform/..."
done < <(project_includes src/platform)

while IFS= read -r hit; do
    [[ ${hit##*:} == platform/core/* ]] || report "$hit" "src/platform/core includes only platform/core/..."
done < <(project_includes src/platform/core)

for dir in src/*/; do
    dir=${dir%/}
    case $dir in src/platform | src/app) continue ;; esac
    while IFS= read -r hit; do
        [[ ${hit##*:} != app/* ]] || report "$hit" "the game folders never include app/..."
    done < <(project_includes "$dir")
done

if ((failures > 0)); then
    echo "layering: $failures include(s) against the layers (see docs/DEVELOPING.md, Folders)" >&2
    exit 1
fi
echo "layering: ok"
