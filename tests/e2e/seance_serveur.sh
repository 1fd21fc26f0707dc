#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A class session on a throwaway server: three machines' games (three roles
# of the players' group), each playing one round with a scripted player
# that reads the screen and presses with real input events, two like
# people and one like a screen-reading script. The server judges each
# round itself; the organiser's session board and export hold exactly those
# rounds, and the script's round is the one suspect.
# Usage: seance_serveur.sh ZENTIRO FERMER_FENETRE RUN_DIR JOUEUR_PY ORGANISER
source "$(dirname "$0")/commun.sh"
JOUEUR=$4
ORGANISER=$5
demarrer_x

SERVEUR_PG="$(dirname "$0")/../commun/serveur_pg.sh"
read -r PG_DOSSIER PG_PORT < <(bash "$SERVEUR_PG" creer $$)
trap 'bash "$SERVEUR_PG" detruire "$PG_DOSSIER"; nettoyer' EXIT
export ZENTIRO_CLASSEMENT="host=$PG_DOSSIER port=$PG_PORT dbname=zentiro user=postgres"
sql() { psql "$ZENTIRO_CLASSEMENT" -X -qAt -c "$1"; }
organiser() { bash "$ORGANISER" "$@"; }

sql "CREATE ROLE joueur; CREATE ROLE poste1 LOGIN IN ROLE joueur; CREATE ROLE poste2 LOGIN IN ROLE joueur; CREATE ROLE poste3 LOGIN IN ROLE joueur"
psql "$ZENTIRO_CLASSEMENT" -X -q -v joueur=joueur -f "$(dirname "$0")/../../scripts/assets/classement_serveur.sql"
# A round of an earlier session, out of this one.
sql "SELECT enregistrer_partie('ancien', 10, 0, 1.0, 10.0); UPDATE historique SET Moment = now() - interval '1 day'"
debut=$(date '+%Y-%m-%d %H:%M')
cp -a "$RUN/." "$TRAVAIL/"
rm -f "$TRAVAIL/ClassementDesJoueurs.db"

manche() {
    local poste=$1 nom=$2 mode=$3 appuis
    ZENTIRO_CLASSEMENT="postgresql://poste$poste@127.0.0.1:$PG_PORT/zentiro" lancer_jeu "$BIN"
    lancer_manche "$nom"
    while (($(depuis_valide) < 3400)); do sleep 0.02; done
    appuis=$(python3 "$JOUEUR" "$mode" "$ORIGINE_X" "$ORIGINE_Y" $((12900 - $(depuis_valide))))
    ((appuis >= 20)) || echouer "$nom : $appuis appuis seulement"
    while (($(depuis_valide) < 15500)); do sleep 0.1; done
    fermer_et_mesurer >/dev/null
    sans_plantage "$nom"
    ! grep -q '^Zentiro' "$TRAVAIL/erreurs.txt" || echouer "$nom : $(cat "$TRAVAIL/erreurs.txt")"
}
manche 1 "zoe" humain
manche 2 "leo" humain
manche 3 "robot" rapide

# The rounds as the server kept them, each from its machine.
sql "SELECT Role, Pseudo, CiblesTouchées, ClicsRatés, Plausible, Raison FROM historique WHERE Moment > now() - interval '1 hour' ORDER BY Numero" |
    sed 's/^/  /'
[[ "$(sql "SELECT string_agg(Role || ' ' || Pseudo || ' ' || Plausible, ',' ORDER BY Numero) FROM historique WHERE Moment > now() - interval '1 hour'")" == "poste1 zoe true,poste2 leo true,poste3 robot false" ]] ||
    echouer "manches du serveur : $(sql "SELECT Role, Pseudo, Plausible, Raison FROM historique ORDER BY Numero")"

# The session's board: the three rounds, best first, the script's marked.
attendu=$(sql "SELECT string_agg(Pseudo || ' ' || CiblesTouchées || ' ' || ClicsRatés || ' '
                 || CASE WHEN Plausible THEN '-' ELSE 'suspecte' END, E'\n' ORDER BY Score DESC, Numero)
                 FROM historique WHERE Moment > now() - interval '1 hour'")
seance=$(organiser seance "$debut")
echo "$seance"
[[ "$(awk '{ print $2, $4, $5, $8 }' <<<"$seance" | tr -d "'")" == "$attendu" ]] ||
    echouer "séance : « $seance » au lieu de « $attendu »"
[[ "$(sed -n 1p <<<"$seance" | cut -d' ' -f1,2,8)" == "1 'robot' suspecte" ]] || echouer "le script n'est pas en tête, marqué : $seance"
# The export: exactly those three rounds, with their figures.
organiser export "$debut" >"$TRAVAIL/seance.csv"
exporte=$(python3 -c '
import csv, sys
lignes = list(csv.reader(open(sys.argv[1], encoding="utf-8-sig", newline="")))
for l in lignes[1:]:
    print(l[2], l[3], l[4], l[9])' "$TRAVAIL/seance.csv")
[[ "$exporte" == "$(sql "SELECT string_agg(Pseudo || ' ' || CiblesTouchées || ' ' || ClicsRatés || ' ' || Plausible::int, E'\n' ORDER BY Numero) FROM historique WHERE Moment > now() - interval '1 hour'")" ]] ||
    echouer "export : $exporte"
[[ "$(organiser suspectes "$debut" | cut -d' ' -f4)" == "'robot'" ]] || echouer "suspectes : $(organiser suspectes "$debut")"
echo "séance sur le serveur : 3 manches de 3 postes, 1 suspecte"
