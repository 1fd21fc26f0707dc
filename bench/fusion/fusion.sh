#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The merge script against a table whose statistics were taken while it was
# empty (ANALYZE, or autovacuum, on an emptied table: no row on its pages),
# then filled again without new ones: the case where a planner that trusts them picks a nested loop
# over the rows. For each size, a server table of N/2 names and a local file
# of N rows (every server name with a better round, and as many new names,
# every row one the board's function would take)
# merged once. Prints the merge's time beside the floor, the same rows only
# read from the file and copied into a bare table on the server, and the
# time per row against the smallest size's: a linear merge keeps that last
# ratio near 1.
# Usage: fusion.sh SOURCE_DIR [SIZES...]   (default 20000 200000 1000000)
set -euo pipefail
src=$(cd "$1" && pwd)
shift
tailles=("$@")
[[ ${#tailles[@]} -gt 0 ]] || tailles=(20000 200000 1000000)
read -r dossier port < <(bash "$src/tests/commun/serveur_pg.sh" creer $$)
T=$(mktemp -d)
trap 'bash "$src/tests/commun/serveur_pg.sh" detruire "$dossier"; rm -rf "$T"' EXIT
export ZENTIRO_CLASSEMENT="host=$dossier port=$port dbname=zentiro user=postgres"
export PGOPTIONS="-c client_min_messages=warning"
sql() { psql "$ZENTIRO_CLASSEMENT" -X -qAt -v ON_ERROR_STOP=1 -c "$1"; }
ms() { echo $((($(date +%s%N) - $1) / 1000000)); }

# Names within the game's rule: letters only.
lettres="translate(i::text, '0123456789', 'abcdefghij')"
chiffres_sqlite=n
for c in 0 1 2 3 4 5 6 7 8 9; do
    chiffres_sqlite="replace($chiffres_sqlite, '$c', '$(printf "\\$(printf %o $((97 + c)))")')"
done
sql "CREATE ROLE joueur"
premier=""
for n in "${tailles[@]}"; do
    sql "DROP TABLE IF EXISTS players, historique, cadence, plancher"
    psql "$ZENTIRO_CLASSEMENT" -X -q -v joueur=joueur -f "$src/scripts/assets/classement_serveur.sql"
    # Filled, emptied, analysed while empty (the statistics then say no
    # row on as many pages), filled again.
    sql "ALTER TABLE players SET (autovacuum_enabled = false)"
    sql "INSERT INTO players SELECT 'joueur' || $lettres, 1, 0, 0.1, 0.1 FROM generate_series(1, $n / 2) i"
    sql "DELETE FROM players"
    sql "ANALYZE players"
    sql "INSERT INTO players SELECT 'joueur' || $lettres, 1, 0, 0.1, 0.1 FROM generate_series(1, $n / 2) i;
         CREATE TABLE plancher (LIKE players)"
    rm -f "$T/local.db"
    sqlite3 "$T/local.db" <"$src/scripts/assets/classement.sql"
    sqlite3 "$T/local.db" "WITH RECURSIVE i(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM i WHERE n < $n)
        INSERT INTO players SELECT 'joueur' || $chiffres_sqlite, 20 + n % 100, 0, (20 + n % 100) / 10.0,
               (20 + n % 100) * ((20 + n % 100) / 10.0) FROM i"

    debut=$(date +%s%N)
    sqlite3 -readonly -csv "$T/local.db" \
        "SELECT Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score FROM players" |
        psql "$ZENTIRO_CLASSEMENT" -X -q -c "\\copy plancher FROM pstdin WITH (FORMAT csv)"
    plancher=$(ms "$debut")

    debut=$(date +%s%N)
    lignes=$(bash "$src/scripts/fusionner_classements.sh" "$T/local.db" | wc -l)
    fusion=$(ms "$debut")
    [[ "$(sql "SELECT count(*) FROM players WHERE score >= 20")" == "$n" ]] ||
        { echo "ÉCHEC : fusion de $n lignes incomplète" >&2; exit 1; }

    par_ligne=$(awk -v f="$fusion" -v n="$n" 'BEGIN { printf "%.6f", f / n }')
    [[ -n "$premier" ]] || premier=$par_ligne
    printf '%8d lignes : fusion %6d ms, plancher %6d ms, fusion ÷ plancher %.1f, ' \
        "$n" "$fusion" "$plancher" "$(awk -v a="$fusion" -v b="$plancher" 'BEGIN { print a / b }')"
    printf 'temps par ligne ÷ celui de %d lignes %.2f (%d lignes écrites)\n' \
        "${tailles[0]}" "$(awk -v a="$par_ligne" -v b="$premier" 'BEGIN { print a / b }')" "$lignes"
done
