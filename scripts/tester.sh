#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, then runs the whole test suite.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
bash "$racine/scripts/installer.sh"
bash "$racine/scripts/construire.sh"
bash "$racine/scripts/lancer_tests.sh" "$racine/build"
