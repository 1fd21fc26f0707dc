#!/usr/bin/env bash
# Installs what is missing, builds, then starts the game in run/.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
bash "$racine/scripts/installer.sh"
bash "$racine/scripts/construire.sh"
cd "$racine/run"
exec "$racine/build/zentiro"
