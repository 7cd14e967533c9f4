#!/usr/bin/env bash
# Fails when two tracked paths differ only in case: a clone on a case-insensitive file
# system would keep one of them.
set -euo pipefail
cd "$(dirname "$0")/.."
# Every path and every folder above it, once each, compared without case.
clashes=$(git ls-files | awk -F/ '{ p = $1; print p; for (i = 2; i <= NF; i++) { p = p "/" $i; print p } }' |
    sort -u | awk '{ l = tolower($0); if (l in seen) print seen[l] "  ~  " $0; else seen[l] = $0 }')
if [ -n "$clashes" ]; then
    echo "paths: these tracked paths differ only in case:" >&2
    echo "$clashes" >&2
    exit 1
fi
echo "paths: no two tracked paths differ only in case"
