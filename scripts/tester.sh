#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, then runs the whole test suite.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
bash "$racine/scripts/installer.sh"
bash "$racine/scripts/construire.sh"
cd "$racine/build"
ctest --output-on-failure -j2 --no-tests=error
