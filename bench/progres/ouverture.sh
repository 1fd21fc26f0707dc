#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# "Mes progrès" opened on a name with 10,000 rounds in a history of
# 1,000,000, to the first paint of its score chart, against a bare Qt Charts
# window drawing the same series from SQLite's own stepping of the same
# query: the two alternate, each cold in its own process, offscreen.
# Reports each one's median time and peak memory, and the ratio.
# Usage: ouverture.sh PROGRES_OUVERTURE [TRIES]
set -euo pipefail
prog=$(readlink -f "$1")
essais=${2:-7}
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$T"
"$prog" semer "$T/HistoriqueDesParties.db" zoé 1000000 100
# The file's pages come from the disk cache for both, as after a first look.
"$prog" plancher "$T/HistoriqueDesParties.db" zoé >/dev/null
for _ in $(seq "$essais"); do
    "$prog" fenetre "$T/HistoriqueDesParties.db" zoé
    "$prog" plancher "$T/HistoriqueDesParties.db" zoé
done >"$T/mesures.txt"
awk '{ t[$1] = t[$1] " " $2; if ($4 > m[$1]) m[$1] = $4 }
     END {
         for (k in t) {
             n = split(substr(t[k], 2), v, " ")
             for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { x = v[i]; v[i] = v[j]; v[j] = x }
             med[k] = v[int((n + 1) / 2)]
             printf "%s : médiane %d ms, mémoire au plus %d kB (%d essais)\n", k, med[k], m[k], n
         }
         printf "rapport fenêtre / plancher : %.2f\n", med["fenetre"] / med["plancher"]
     }' "$T/mesures.txt"
