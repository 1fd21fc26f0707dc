#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package (dpkg-buildpackage, from debian/) out of a clean
# copy of the sources, so nothing lands in the working tree or beside it:
# the .deb, .changes and .buildinfo files go into DOSSIER (build-paquet/ by
# default). The files copied are those git knows or would add (the developer's
# build folders are not among them); outside a git checkout, everything but
# build*/ and obj-*/.
# Usage: paquet.sh [DOSSIER] [dpkg-buildpackage options]
# DEB_BUILD_OPTIONS passes through: "nocheck" skips the unit tests,
# "parallel=N" sets the build's jobs.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
dossier="${1:-$racine/build-paquet}"
shift || true
bash "$racine/scripts/installer.sh" --paquet

mkdir -p "$dossier"
dossier="$(cd "$dossier" && pwd)"
sources="$dossier/zentiro"
rm -rf "$sources"
mkdir "$sources"
if git -C "$racine" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # A file deleted but not yet committed is still listed: skip it.
    git -C "$racine" ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do
            if [[ -e "$racine/$f" ]]; then printf '%s\0' "$f"; fi
        done | tar -C "$racine" --null -T - -cf - | tar -xf - -C "$sources"
else
    tar -C "$racine" --exclude='./build*' --exclude='./obj-*' -cf - . | tar -xf - -C "$sources"
fi
cd "$sources"
dpkg-buildpackage -us -uc -b "$@"
