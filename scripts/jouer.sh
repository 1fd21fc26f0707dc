#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing of what building and playing need (nothing of
# the tests'), builds the game alone, installs it under build/installe,
# then starts it through its launcher: the game runs in the player's own
# folder ($XDG_DATA_HOME/zentiro, by default ~/.local/share/zentiro), the same
# one the Debian package uses, and never writes into the repository.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
bash "$racine/scripts/installer.sh"
bash "$racine/scripts/construire.sh" "$racine/build" -DZENTIRO_TESTS=OFF -DZENTIRO_BENCH=OFF
cmake --install "$racine/build" --prefix "$racine/build/installe" >/dev/null
exec "$racine/build/installe/games/zentiro"
