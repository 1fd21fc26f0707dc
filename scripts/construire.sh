#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds into build/ (or the folder given as first argument).
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
dossier="${1:-$racine/build}"
shift || true
cmake -S "$racine" -B "$dossier" "$@" >/dev/null
cmake --build "$dossier" -j"$(nproc)"
