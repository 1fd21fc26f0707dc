#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the tests of a build folder with ctest, side by side: three tests per
# core. Most of the end-to-end tests wait on the real game's clock, so more
# of them run than there are cores; the CPU hungry ones ask for two slots
# each (PROCESSORS) and those that time the game take turns (RESOURCE_LOCK):
# the scheme is written down in tests/CMakeLists.txt.
# Usage: lancer_tests.sh BUILD_DIR [ctest options, e.g. -L serveur]
set -euo pipefail
dossier=$1
shift
ctest --test-dir "$dossier" --output-on-failure --no-tests=error -j"$(($(nproc) * 3))" "$@"
