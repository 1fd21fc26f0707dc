#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The merge of local leaderboard files into a server's, on a throwaway
# cluster: new names added, better rounds taking all four figures, equal or
# worse ones and names absent from the files left alone, a name in two files
# counted once with its best round, names with quotes kept as they are, -0.0
# beating -0.1, and what was merged said.
# Usage: fusion.sh SOURCE_DIR
set -euo pipefail
src=$1
read -r dossier port < <(bash "$src/tests/commun/serveur_pg.sh" creer $$)
T=$(mktemp -d)
trap 'bash "$src/tests/commun/serveur_pg.sh" detruire "$dossier"; rm -rf "$T"' EXIT
export ZENTIRO_CLASSEMENT="host=$dossier port=$port dbname=zentiro user=postgres"
sql() { psql "$ZENTIRO_CLASSEMENT" -X -qAt -c "$1"; }
echouer() { echo "ÉCHEC : $*" >&2; exit 1; }

sql "CREATE ROLE joueur"
psql "$ZENTIRO_CLASSEMENT" -X -q -v joueur=joueur -f "$src/scripts/assets/classement_serveur.sql"
sql "INSERT INTO players VALUES ('gardé', 20, 0, 2.0, 40.0), ('battu', 1, 1, 0.1, 0.1),
     ('égal', 5, 0, 0.5, 2.5), ('moins', 1, 4, 0.1, -0.1), ('serveur seul', 3, 0, 0.3, 0.9)"

# Two local stores, made as the game makes them.
for f in a b; do sqlite3 "$T/$f.db" <"$src/scripts/assets/classement.sql"; done
sqlite3 "$T/a.db" "INSERT INTO players VALUES ('gardé', 13, 4, 1.3, 14.3), ('battu', 33, 10, 3.3, 98.46),
    ('égal', 9, 81, 0.9, 2.5), ('moins', 0, 5, 0.0, -0.0), ('O''Brien; --', 2, 0, 0.2, 0.4),
    ('deux', 10, 0, 1.0, 10.0)"
sqlite3 "$T/b.db" "INSERT INTO players VALUES ('deux', 20, 1, 2.0, 38.0), ('Deux', 1, 0, 0.1, 0.1)"
avant_a=$(sha256sum <"$T/a.db")

sortie=$(bash "$src/scripts/fusionner_classements.sh" "$T/a.db" "$T/b.db")
echo "$sortie"
attendu="meilleur : battu (0.1 -> 98.46)
meilleur : moins (-0.1 -> -0)
nouveau : Deux (0.1)
nouveau : O'Brien; -- (0.4)
nouveau : deux (38)
8 ligne(s) lue(s), 7 nom(s)"
[[ "$sortie" == "$attendu" ]] || echouer "sortie : $sortie"

lignes=$(sql "SELECT pseudo, ciblestouchées, clicsratés, ciblesparsec, score FROM players ORDER BY pseudo")
# The server writes -0.0 as -0, with its sign.
attendu="Deux|1|0|0.1|0.1
O'Brien; --|2|0|0.2|0.4
battu|33|10|3.3|98.46
deux|20|1|2|38
gardé|20|0|2|40
moins|0|5|0|-0
serveur seul|3|0|0.3|0.9
égal|5|0|0.5|2.5"
[[ "$lignes" == "$attendu" ]] || echouer "lignes : $lignes"
[[ "$(sha256sum <"$T/a.db")" == "$avant_a" ]] || echouer "le fichier local a changé"

# Merging again changes nothing and says so.
sortie=$(bash "$src/scripts/fusionner_classements.sh" "$T/a.db" "$T/b.db")
[[ "$sortie" == "8 ligne(s) lue(s), 7 nom(s)" ]] || echouer "seconde fusion : $sortie"
echo "fusion : ok"
