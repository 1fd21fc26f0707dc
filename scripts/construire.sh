#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given as first argument).
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
dossier="${1:-$racine/build}"
shift || true
cmake -S "$racine" -B "$dossier" "$@" >/dev/null
cmake --build "$dossier" -j"$(nproc)"
