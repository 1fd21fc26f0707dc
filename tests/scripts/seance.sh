#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The organiser's session commands (seance, export, suspectes) on a
# throwaway cluster where three machines' roles record rounds, then on a
# club's single history file: the board and the export hold exactly the
# rounds of the span, a span with none gives an empty board, the rounds no
# person played are listed with their reason, and hostile names come out
# escaped in every output.
# Usage: seance.sh SOURCE_DIR
set -euo pipefail
src=$1
read -r dossier port < <(bash "$src/tests/commun/serveur_pg.sh" creer $$)
travail=$(mktemp -d)
trap 'bash "$src/tests/commun/serveur_pg.sh" detruire "$dossier"; rm -rf "$travail"' EXIT
export ZENTIRO_CLASSEMENT="host=$dossier port=$port dbname=zentiro user=postgres"
sql() { psql "$ZENTIRO_CLASSEMENT" -X -qAt -c "$1"; }
echouer() { echo "ÉCHEC : $*" >&2; exit 1; }
organiser() { bash "$src/scripts/organiser_classement.sh" "$@"; }
# The board's lines with their time of day (the minute the test runs in) as HH:MM.
heures() { sed -E 's/ [0-2][0-9]:[0-5][0-9] ([^ ]*)$/ HH:MM \1/'; }

# A round's timing (its last line's end is added in SQL: the shell's $(…)
# drops it): N hits, each DELAI ms (give or take JITTER) after its
# target.
temps() {
    awk -v n="$1" -v d="$2" -v j="$3" -v graine="$4" 'BEGIN {
        srand(graine); t = 0; printf "c 0 10 10 110 110\n"
        for (i = 0; i < n; i++) { t += d + int(rand() * (j + 1)); printf "t %d 60 60\nc %d 10 10 110 110\n", t, t }
    }'
}
score() { awk -v h="$1" 'BEGIN { printf "%s, 0, %.1f, %.2f", h, h / 10, h * h / 10 }'; }

# The board paces each machine's role by its connection limit: these
# machines record a session's rounds in a moment.
sql "CREATE ROLE joueur; CREATE ROLE poste1 LOGIN IN ROLE joueur CONNECTION LIMIT 50; CREATE ROLE poste2 LOGIN IN ROLE joueur CONNECTION LIMIT 50; CREATE ROLE poste3 LOGIN IN ROLE joueur CONNECTION LIMIT 50"
psql "$ZENTIRO_CLASSEMENT" -X -q -v joueur=joueur -f "$src/scripts/assets/classement_serveur.sql"
poste() { psql "host=$dossier port=$port dbname=zentiro user=poste$1" -X -qAt -c "$2" >/dev/null; }

# Last week's session: two rounds, out of every span below.
poste 1 "SELECT enregistrer_partie('zoé', $(score 40), '$(temps 40 200 100 1)' || E'\\n')"
poste 2 "SELECT enregistrer_partie('léo', $(score 35), '$(temps 35 200 100 2)' || E'\\n')"
sql "UPDATE historique SET Moment = now() - interval '7 days'"
debut=$(date '+%Y-%m-%d %H:%M')
# Today's: three machines, people, a script pressing at once, a round sent
# by hand, and names put there by the owner that try to break each output.
poste 1 "SELECT enregistrer_partie('zoé', $(score 30), '$(temps 30 180 140 3)' || E'\\n')"
poste 1 "SELECT enregistrer_partie('zoé', $(score 33), '$(temps 33 180 140 4)' || E'\\n')"
poste 2 "SELECT enregistrer_partie('léo', $(score 28), '$(temps 28 180 140 5)' || E'\\n')"
poste 3 "SELECT enregistrer_partie('robot', $(score 150), '$(temps 150 20 30 6)' || E'\\n')"
poste 3 "SELECT enregistrer_partie('main', $(score 60))"
sql "INSERT INTO historique (Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score, Record, Role, Chronologie)
     VALUES (E'=cmd|'' /C calc''!A0', 5, 0, 0.5, 2.5, false, 'poste3', '$(temps 5 300 0 7)' || E'\\n'),
            (E'x\\x1b[2Jy\\u202e', 4, 0, 0.4, 1.6, false, 'poste3', '$(temps 4 300 0 8)' || E'\\n'),
            (E'a,b\"c\\nd', 3, 0, 0.3, 0.9, false, 'poste3', '$(temps 3 300 0 9)' || E'\\n')"

seance=$(organiser seance "$debut")
echo "$seance"
attendu="1 'robot' 2250.0 150 0 15.0 HH:MM suspecte
2 'main' 360.0 60 0 6.0 HH:MM suspecte
3 'zoé' 108.9 33 0 3.3 HH:MM -
4 'léo' 78.4 28 0 2.8 HH:MM -
5 '=cmd|' /C calc'!A0' 2.5 5 0 0.5 HH:MM -
6 'x\\x1b[2Jy\\u202e' 1.6 4 0 0.4 HH:MM -
7 'a,b\"c\\x0ad' 0.9 3 0 0.3 HH:MM -"
[[ "$(heures <<<"$seance")" == "$attendu" ]] || echouer "séance : $seance"
[[ $(tr -d '\n' <<<"$seance" | tr -dc '\000-\037') == "" ]] || echouer "caractère de contrôle imprimé"
# Last week's alone; a span with nothing in it.
[[ $(organiser seance "$(date -d '8 days ago' '+%Y-%m-%d')" "$debut" | cut -d' ' -f2,3) == "'zoé' 160.0
'léo' 122.5" ]] || echouer "séance de la semaine dernière : $(organiser seance "$(date -d '8 days ago' '+%Y-%m-%d')" "$debut")"
vide=$(organiser seance "2001-01-01 10:00" "2001-01-01 11:00") || echouer "séance vide en échec"
[[ -z "$vide" ]] || echouer "séance vide : $vide"
! organiser seance "demain" 2>"$travail/err" || echouer "moment illisible accepté"
grep -q "moment illisible : « demain »" "$travail/err" || echouer "moment illisible : $(cat "$travail/err")"

# The rounds no person played, with their reason, today's and no others.
suspectes=$(organiser suspectes "aujourd'hui")
echo "$suspectes"
[[ $(wc -l <<<"$suspectes") == 2 ]] || echouer "suspectes : $suspectes"
grep -q "^[0-9]* .* 'robot' 150 0 2250.0 [0-9]* cibles touchées moins de 100 ms après leur apparition$" <<<"$suspectes" ||
    echouer "suspecte robot : $suspectes"
grep -q "^[0-9]* .* 'main' 60 0 360.0 chronologie absente$" <<<"$suspectes" || echouer "suspecte main : $suspectes"

# The export: a spreadsheet's reading of it gives back every round of the
# span, the names whole, the formula kept from running.
lire_csv() {
    python3 -c '
import csv, sys
données = open(sys.argv[1], "rb").read()
assert données.startswith(b"\xef\xbb\xbf"), "pas de marque UTF-8"
texte = données[3:].decode("utf-8")
assert texte.endswith("\r\n"), "fin de fichier sans CRLF"
for l in csv.reader(texte.splitlines(keepends=True)):
    print("¦".join(x.replace("\n", "\\n") for x in l[int(sys.argv[2]):]))' "$1" "${2:-0}"
}
organiser export "$debut" >"$travail/seance.csv"
lire_csv "$travail/seance.csv" 2 >"$travail/lu.txt"
cat "$travail/lu.txt"
{
    echo 'Pseudo¦CiblesTouchées¦ClicsRatés¦CiblesParSec¦Score¦Record¦Rayée¦Plausible¦Raison'
    echo 'zoé¦30¦0¦3.0¦90.0¦0¦0¦1¦'
    echo 'zoé¦33¦0¦3.3¦108.9¦0¦0¦1¦'
    echo 'léo¦28¦0¦2.8¦78.4¦0¦0¦1¦'
    echo 'robot¦150¦0¦15.0¦2250.0¦0¦0¦0¦150 cibles touchées moins de 100 ms après leur apparition'
    echo 'main¦60¦0¦6.0¦360.0¦0¦0¦0¦chronologie absente'
    echo "'=cmd|' /C calc'!A0¦5¦0¦0.5¦2.5¦0¦0¦1¦"
    printf 'x\x1b[2Jy\u202e¦4¦0¦0.4¦1.6¦0¦0¦1¦\n'
    echo 'a,b"c\nd¦3¦0¦0.3¦0.9¦0¦0¦1¦'
} >"$travail/attendu.txt"
diff "$travail/attendu.txt" "$travail/lu.txt" || echouer "export de la séance"
# The whole history by default: two more rounds.
[[ $(lire_csv <(organiser export) | wc -l) == 11 ]] || echouer "export entier : $(organiser export)"
# A round a spreadsheet's formula would run: only with its apostrophe.
! grep -q '^[0-9]*,[^,]*,=' "$travail/seance.csv" || echouer "formule dans l'export"

# A club on one machine: the same commands on the history file, read-only,
# with a name that is not even UTF-8.
unset ZENTIRO_CLASSEMENT
export XDG_DATA_HOME=$travail/donnees
mkdir -p "$XDG_DATA_HOME/zentiro"
fichier=$XDG_DATA_HOME/zentiro/HistoriqueDesParties.db
sqlite3 "$fichier" <"$src/scripts/assets/historique.sql"
maintenant=$(date -u +%Y-%m-%dT%H:%M:%S)
sqlite3 "$fichier" "
    INSERT INTO parties VALUES (1, '2020-05-01T10:00:00.000Z', 'zoé', 40, 0, 4.0, 160.0, 0, ''),
        (2, '$maintenant.125Z', 'zoé', 33, 1, 3.3, 105.6, 0, ''),
        (3, '$maintenant.250Z', CAST(X'3d41317cff0a' AS TEXT), 5, 0, 0.5, 2.5, 0, ''),
        (4, '$maintenant.500Z', 'robot', 150, 0, 15.0, 2250.0, 0, '');
    INSERT INTO verdicts VALUES (1, 1, ''), (2, 1, ''), (3, 1, ''),
        (4, 0, '150 cibles touchées moins de 100 ms après leur apparition')"
avant=$(sha256sum "$fichier")
seance=$(organiser seance "aujourd'hui")
echo "$seance"
attendu="1 'robot' 2250.0 150 0 15.0 HH:MM suspecte
2 'zoé' 105.6 33 1 3.3 HH:MM -
3 '=A1|\\xff\\x0a' 2.5 5 0 0.5 HH:MM -"
[[ "$(heures <<<"$seance")" == "$attendu" ]] || echouer "séance du fichier : $seance"
[[ -z "$(organiser seance 2001-01-01 2001-01-02)" ]] || echouer "séance vide du fichier"
[[ "$(organiser suspectes | cut -d' ' -f1,4-)" == "4 'robot' 150 0 2250.0 150 cibles touchées moins de 100 ms après leur apparition" ]] ||
    echouer "suspectes du fichier : $(organiser suspectes)"
organiser export >"$travail/club.csv"
[[ "$(lire_csv "$travail/club.csv" | awk -F'¦' '{ print $1 "¦" $2 "¦" $3 }')" == "Numero¦Moment¦Pseudo
1¦2020-05-01T10:00:00.000Z¦zoé
2¦$maintenant.125Z¦zoé
3¦$maintenant.250Z¦'=A1|�\\n
4¦$maintenant.500Z¦robot" ]] || echouer "export du fichier : $(lire_csv "$travail/club.csv")"
[[ "$(sha256sum "$fichier")" == "$avant" ]] || echouer "le fichier a changé"
echo "séance : tableau, export et suspectes vérifiés sur le serveur et sur le fichier"
