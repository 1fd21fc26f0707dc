#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The merge of local leaderboard files into a server's, on a throwaway
# cluster: new names added, better rounds taking all four figures, equal or
# worse ones and names absent from the files left alone, a name in two files
# counted once with its best round, -0.0 beating -0.1, and what was merged
# said. Rows the board's function would refuse (names outside the rule,
# impossible counts, figures that do not follow, a 50 MB name) left out and
# named, a file named "-cmd" merged like any other. Then rows whose figures
# are not numbers or whose names are not text left out and named, names
# holding "\." or control characters shown escaped, and games recording
# rounds while a merge runs.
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
    ('égal', 5, 0, 0.5, 2.5), ('moins', 0, 5, 0.0, -0.0), ('O''Brien; --', 2, 0, 0.2, 0.4),
    ('deux', 10, 0, 1.0, 10.0)"
sqlite3 "$T/b.db" "INSERT INTO players VALUES ('deux', 20, 1, 2.0, 38.0), ('Deux', 1, 0, 0.1, 0.1)"
avant_a=$(sha256sum <"$T/a.db")

sortie=$(bash "$src/scripts/fusionner_classements.sh" "$T/a.db" "$T/b.db")
echo "$sortie"
attendu="écarté : O'Brien; -- ($T/a.db : Pseudo hors de la règle (1 à 15 lettres minuscules))
écarté : Deux ($T/b.db : Pseudo hors de la règle (1 à 15 lettres minuscules))
meilleur : battu (0.1 -> 98.46)
meilleur : moins (-0.1 -> -0)
nouveau : deux (38)
8 ligne(s) lue(s), 5 nom(s), 2 ligne(s) écartée(s)"
[[ "$sortie" == "$attendu" ]] || echouer "sortie : $sortie"

lignes=$(sql "SELECT pseudo, ciblestouchées, clicsratés, ciblesparsec, score FROM players ORDER BY pseudo")
# The server writes -0.0 as -0, with its sign.
attendu="battu|33|10|3.3|98.46
deux|20|1|2|38
gardé|20|0|2|40
moins|0|5|0|-0
serveur seul|3|0|0.3|0.9
égal|5|0|0.5|2.5"
[[ "$lignes" == "$attendu" ]] || echouer "lignes : $lignes"
[[ "$(sha256sum <"$T/a.db")" == "$avant_a" ]] || echouer "le fichier local a changé"

# Merging again changes nothing and says so.
sortie=$(bash "$src/scripts/fusionner_classements.sh" "$T/a.db" "$T/b.db")
[[ "$(tail -n 1 <<<"$sortie")" == "8 ligne(s) lue(s), 5 nom(s), 2 ligne(s) écartée(s)" &&
   $(grep -c '^meilleur\|^nouveau' <<<"$sortie") == 0 ]] || echouer "seconde fusion : $sortie"

# --- Rows made to launder figures through the merge, in a file named like
# an option of sqlite3: every one left out and named, the 50 MB name cut in
# the line that names it; the honest row beside them merged.
(
    cd "$T"
    sqlite3 ./-cmd <"$src/scripts/assets/classement.sql"
    sqlite3 ./-cmd "INSERT INTO players VALUES ('moinsun', -5, -7, -0.5, 1e300),
        ('immense', 9223372036854775807, 9223372036854775807, 1.7e308, 1.7e308),
        ('vitesse', 20, 0, 2.5, 40.0), ('arrondi', 20, 3, 2.0, 36.5358983848622),
        ('abcdefghijklmnop', 20, 0, 2.0, 40.0), (replace(hex(zeroblob(25000000)), '0', 'a'), 20, 0, 2.0, 40.0),
        ('honnête', 20, 3, 2.0, 36.54)"
    bash "$src/scripts/fusionner_classements.sh" -cmd >"$T/cmd.txt"
)
sortie=$(cat "$T/cmd.txt")
attendu="écarté : aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa… (50000000 octets) (-cmd : Pseudo hors de la règle (1 à 15 lettres minuscules))
écarté : abcdefghijklmnop (-cmd : Pseudo hors de la règle (1 à 15 lettres minuscules))
écarté : arrondi (-cmd : Score ne suit pas de CiblesTouchées et ClicsRatés)
écarté : immense (-cmd : chiffres impossibles en 10 s)
écarté : moinsun (-cmd : chiffres impossibles en 10 s)
écarté : vitesse (-cmd : CiblesParSec ne suit pas de CiblesTouchées)
nouveau : honnête (36.54)
7 ligne(s) lue(s), 1 nom(s), 6 ligne(s) écartée(s)"
[[ "$sortie" == "$attendu" ]] || echouer "lignes forgées : $sortie"
[[ "$(sql "SELECT count(*) FROM players WHERE pseudo <> 'honnête' AND (score > 100 OR score < -1 OR length(pseudo) > 15)")" == 0 ]] ||
    echouer "une ligne forgée a été versée"

# --- Figures that are not numbers, names that are not text, in a file of an
# older form whose columns may hold NULL. A name holding a line "\." (the
# end of COPY's text form), a quote and a comma (CSV's), an escape sequence
# and a C1 control (CSI, U+009B) is merged whole; none of its control
# characters reaches the output. The file's folder has an accented name,
# shown as it is.
mkdir "$T/é"
C="$T/é/c.db"
sqlite3 "$C" 'CREATE TABLE players (Pseudo TEXT PRIMARY KEY, "CiblesTouchées" INTEGER,
    "ClicsRatés" INTEGER, CiblesParSec REAL, Score)'
sqlite3 "$C" "INSERT INTO players VALUES
    ('nul', 1, 0, 0.1, NULL), ('texte', 1, 0, 0.1, '99999abc'), ('na', 1, 0, 'n/a', 5.0),
    ('demi', 2.5, 0, 0.1, 5.0), ('infini', 1, 0, 9e999, 5.0), ('blob', 1, 0, 0.1, x'3130'),
    (NULL, 1, 0, 0.1, 5.0), (CAST(x'6e0075' AS TEXT), 1, 0, 0.1, 5.0),
    (CAST(x'ff41' AS TEXT), 1, 0, 0.1, 5.0), ('entier', 3.0, 1, 0.3, 0.6), ('battu', 1, 1, 0.1, 99999.0),
    ('a' || char(10) || '\.' || char(10) || 'b\"\\,' || char(13, 9), 1, 0, 0.1, 1.5),
    (char(27) || ']0;titre' || char(7) || char(27) || '[2J' || char(155) || 'x', 1, 0, 0.1, 2.5)"
sortie=$(bash "$src/scripts/fusionner_classements.sh" "$C")
echo "$sortie"
attendu=$(sed "s|FICHIER|$C|" <<'FIN'
écarté :  (FICHIER : Pseudo NULL)
écarté : \x1b]0;titre\x07\x1b[2J\u009bx (FICHIER : Pseudo hors de la règle (1 à 15 lettres minuscules))
écarté : a\n\\.\nb"\\,\r\t (FICHIER : Pseudo hors de la règle (1 à 15 lettres minuscules))
écarté : battu (FICHIER : Score ne suit pas de CiblesTouchées et ClicsRatés)
écarté : blob (FICHIER : Score n'est pas un nombre fini)
écarté : demi (FICHIER : CiblesTouchées n'est pas un entier)
écarté : infini (FICHIER : CiblesParSec n'est pas un nombre fini)
écarté : n\x00u (FICHIER : Pseudo n'est pas du texte UTF-8 sans octet nul)
écarté : na (FICHIER : CiblesParSec n'est pas un nombre fini)
écarté : nul (FICHIER : Score n'est pas un nombre fini)
écarté : texte (FICHIER : Score n'est pas un nombre fini)
écarté : \xffA (FICHIER : Pseudo n'est pas du texte UTF-8 sans octet nul)
nouveau : entier (0.6)
13 ligne(s) lue(s), 1 nom(s), 12 ligne(s) écartée(s)
FIN
)
[[ "$sortie" == "$attendu" ]] || echouer "lignes écartées : $sortie"
[[ -z "$(sql "SELECT 1 FROM players WHERE pseudo IN ('nul', 'texte', 'na', 'demi', 'infini', 'blob')")" ]] ||
    echouer "une ligne écartée a été versée"
[[ "$(sql "SELECT ciblestouchées || ' ' || score FROM players WHERE pseudo = 'entier'")" == "3 0.6" ]] ||
    echouer "entier : $(sql "SELECT * FROM players WHERE pseudo = 'entier'")"
! printf '%s' "$sortie" | LC_ALL=C grep -q $'[\x01-\x1f\x7f]' || echouer "un caractère de contrôle a été écrit"
! printf '%s' "$sortie" | grep -q $'\xc2\x9b' || echouer "un contrôle C1 a été écrit"

# --- No table lock, and the record rule against rounds recorded meanwhile.
# Another session holds an uncommitted better round for one of the names the
# merge brings: the merge waits for that row alone. A round of a name the
# merge does not bring is recorded at once meanwhile. Once the session
# commits, its better round stays.
sqlite3 "$T/d.db" <"$src/scripts/assets/classement.sql"
sqlite3 "$T/d.db" "INSERT INTO players VALUES ('course', 9, 0, 0.9, 8.1), ('calme', 3, 0, 0.3, 0.9)"
mkfifo "$T/session"
psql "$ZENTIRO_CLASSEMENT" -X -qAt <"$T/session" >"$T/session.txt" 2>&1 &
session=$!
exec 7>"$T/session"
echo "BEGIN; INSERT INTO players VALUES ('course', 9, 0, 0.9, 50.0); SELECT 'pris';" >&7
for _ in $(seq 100); do grep -q pris "$T/session.txt" && break; sleep 0.05; done
bash "$src/scripts/fusionner_classements.sh" "$T/d.db" >"$T/fusion.txt" &
fusion=$!
sleep 1
kill -0 "$fusion" 2>/dev/null || echouer "la fusion n'a pas attendu la ligne tenue : $(cat "$T/fusion.txt")"
PGOPTIONS='-c lock_timeout=2000' psql "$ZENTIRO_CLASSEMENT" -X -qAt -v ON_ERROR_STOP=1 \
    -c "INSERT INTO players VALUES ('ailleurs', 1, 0, 0.1, 0.5)" ||
    echouer "une manche d'un autre nom a attendu la fusion"
echo "COMMIT;" >&7
exec 7>&-
wait "$session"
wait "$fusion" || echouer "fusion pendant une session : $(cat "$T/fusion.txt")"
[[ "$(cat "$T/fusion.txt")" == "nouveau : calme (0.9)
2 ligne(s) lue(s), 2 nom(s)" ]] || echouer "fusion pendant une session : $(cat "$T/fusion.txt")"
[[ "$(sql "SELECT score FROM players WHERE pseudo = 'course'")" == 50 ]] ||
    echouer "la meilleure manche de la session a été remplacée"

echo "fusion : ok"
