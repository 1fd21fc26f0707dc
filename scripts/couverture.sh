#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Line and branch coverage of what ships, folder by folder, with every test
# counted, the end-to-end ones on the real binary included. Builds into
# build-couverture/ (or the folder given), runs the whole test suite there,
# then prints gcovr's figures. About as long as scripts/tester.sh.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
dossier="${1:-$racine/build-couverture}"
bash "$racine/scripts/installer.sh" --tests

bash "$racine/scripts/construire.sh" "$dossier" \
    -DZENTIRO_COUVERTURE=ON -DZENTIRO_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
# Counters from an earlier run would add to this one's.
find "$dossier" -name '*.gcda' -delete
ctest --test-dir "$dossier" --output-on-failure -j2 || echo "des tests ont échoué : les chiffres restent ceux des tests passés" >&2

# Branches that only an exception thrown by the library itself (bad_alloc in
# a string) or the compiler's own checks could take are left out, as usual.
options=(--root "$racine" --object-directory "$dossier" --exclude-throw-branches
         --exclude-unreachable-branches --gcov-ignore-parse-errors)
# gcovr replaces the file it writes its report to rather than writing into
# it: named /dev/null, it would turn the device into a plain file. The
# report goes to a file of ours; only the summary is read.
rapport=$(mktemp)
trap 'rm -f "$rapport"' EXIT
printf '%-12s %10s %10s\n' dossier lignes branches
for d in app audio menus results round selection store ui; do
    resume=$(gcovr "${options[@]}" --filter "$racine/$d/" --print-summary --txt "$rapport")
    lignes=$(sed -n 's/^lines: \([0-9.]*%\).*/\1/p' <<<"$resume")
    branches=$(sed -n 's/^branches: \([0-9.]*%\).*/\1/p' <<<"$resume")
    printf '%-12s %10s %10s\n' "$d/" "$lignes" "$branches"
done
filtres=()
for d in app audio menus results round selection store ui; do filtres+=(--filter "$racine/$d/"); done
resume=$(gcovr "${options[@]}" "${filtres[@]}" --print-summary --txt "$rapport")
printf '%-12s %10s %10s\n' total "$(sed -n 's/^lines: \([0-9.]*%\).*/\1/p' <<<"$resume")" \
    "$(sed -n 's/^branches: \([0-9.]*%\).*/\1/p' <<<"$resume")"
