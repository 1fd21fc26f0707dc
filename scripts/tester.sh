#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing (what playing needs, what the tests add and what
# building the package needs, as the suite builds it), builds the game with
# its tests and benchmarks (which scripts/jouer.sh leaves out of the same
# folder), then runs the whole test suite.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
bash "$racine/scripts/installer.sh" --tests --paquet
bash "$racine/scripts/construire.sh" "$racine/build" -DZENTIRO_TESTS=ON -DZENTIRO_BENCH=ON
bash "$racine/scripts/lancer_tests.sh" "$racine/build"
