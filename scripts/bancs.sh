#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the benchmarks in release mode, runs them
# all one after the other and writes their figures to bancs.txt (and the
# screen). Best run on an otherwise idle machine.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
bash "$racine/scripts/installer.sh"
b="$racine/build-bancs"
bash "$racine/scripts/construire.sh" "$b" -DCMAKE_BUILD_TYPE=Release -DZENTIRO_TESTS=OFF
sortie="$racine/bancs.txt"
: >"$sortie"
lancer() {
    echo "=== $*" | tee -a "$sortie"
    "$@" 2>&1 >/dev/null | grep -v XDG_RUNTIME | tee -a "$sortie"
}
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
# Google Benchmark writes its tables to stdout: keep those.
gbench() {
    echo "=== $*" | tee -a "$sortie"
    "$@" --benchmark_color=false 2>&1 | grep -v '^\(non\|[0-9]*\)$' | tee -a "$sortie"
}
lancer "$b/bench/round/round_bench"
gbench "$b/bench/store/store_bench"
gbench "$b/bench/selection/selection_bench"
gbench "$b/bench/menus/menus_bench"
# The shared leaderboard on a throwaway PostgreSQL server over the loopback.
gbench "$b/bench/menus/menus_serveur_bench"
gbench "$b/bench/store/store_serveur_bench"
echo "=== $b/bench/menus/menus_demarrage_bench" | tee -a "$sortie"
"$b/bench/menus/menus_demarrage_bench" 2>&1 | grep -v XDG_RUNTIME | tee -a "$sortie"
unset QT_QPA_PLATFORM
echo "=== démarrage vu de l'extérieur" | tee -a "$sortie"
bash "$racine/bench/demarrage/demarrage.sh" "$b" "$racine/run" 2>&1 | grep -v XDG_RUNTIME | tee -a "$sortie"
echo "=== fusion des classements (statistiques prises sur une table vide)" | tee -a "$sortie"
bash "$racine/bench/fusion/fusion.sh" "$racine" 2>&1 | tee -a "$sortie"
echo "=== Mes progrès ouvert sur 10 000 manches d'un historique de 1 000 000" | tee -a "$sortie"
bash "$racine/bench/progres/ouverture.sh" "$b/bench/progres/progres_ouverture" 2>&1 |
    grep -v propagateSizeHints | tee -a "$sortie"
echo "=== horloge de la manche vue de l'extérieur" | tee -a "$sortie"
bash "$racine/bench/round/horloge.sh" "$b/bench/round/manche_chrono" "$racine/run" 3 "jeu=$b/zentiro" | tee -a "$sortie"
echo "=== fermeture" | tee -a "$sortie"
bash "$racine/bench/fermeture/fermeture.sh" "$b/zentiro" "$b/tests/commun/fermer_fenetre" "$racine/run" | tee -a "$sortie"
echo "=== mémoire" | tee -a "$sortie"
bash "$racine/bench/memoire/memoire.sh" "$b/zentiro" "$b/tests/commun/fermer_fenetre" "$racine/run" | tee -a "$sortie"
