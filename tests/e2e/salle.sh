#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The room's board of Mes progrès (--salle) under Xvfb, on a throwaway
# server and on a history file. Rounds are recorded the way a game of the
# class records them, through the owner's function called by a players'
# role (a real game takes some fifteen seconds a round, and twenty rounds
# are needed for the delay's figures): each appears on the board within a
# second of its commit; flagged rounds are drawn in their colour; the
# server stopped and started again under the board, it comes back by
# itself; on the file, a round written beside the board appears as quickly.
# The board connects as a players' role, so it needs no more right.
# Then a round played by a real game of the class appears within a second
# of its record too.
# Usage: salle.sh ZENTIRO_PROGRES FERMER_FENETRE RUN_DIR HISTORY_SQL ZENTIRO
ECRAN=1920x1080x24
source "$(dirname "$0")/commun.sh" "$1" "$2" "$3"
SQL_HISTORIQUE=$(readlink -f "$4")
PROGRES=$(readlink -f "$1")
JEU=$(readlink -f "$5")
demarrer_x
SORTIE="$TRAVAIL/sortie.txt"
# A round on the board within a second; a sanitizer build, which raises the
# close's limit, raises this one alike.
LIMITE_SALLE_MS=$((LIMITE_FERMETURE_MS > 1000 ? LIMITE_FERMETURE_MS : 1000))

SERVEUR_PG="$(dirname "$0")/../commun/serveur_pg.sh"
read -r PG_DOSSIER PG_PORT < <(bash "$SERVEUR_PG" creer $$)
trap 'bash "$SERVEUR_PG" detruire "$PG_DOSSIER"; nettoyer' EXIT
PROPRIO="host=$PG_DOSSIER port=$PG_PORT dbname=zentiro user=postgres"
POSTE="postgresql://poste1@127.0.0.1:$PG_PORT/zentiro"
sql() { psql "$PROPRIO" -X -qAt -c "$1"; }
# The board paces a machine's role by its connection limit: this one stands
# for a room whose rounds come one after the other.
sql "CREATE ROLE joueur; CREATE ROLE poste1 LOGIN IN ROLE joueur CONNECTION LIMIT 50"
psql "$PROPRIO" -X -q -v joueur=joueur -f "$(dirname "$0")/../../scripts/assets/classement_serveur.sql"
# A round of an earlier session, left off the board.
sql "SELECT enregistrer_partie('hier', 10, 0, 1.0, 10.0); UPDATE historique SET Moment = now() - interval '1 day'" >/dev/null

# A person's timing for N hits and no miss: each target hit 230 to 320 ms
# after it appeared.
chronologie() {
    local n=$1 t=0 k
    printf 'c 0 100 100 60 60\n'
    for ((k = 1; k <= n; k++)); do
        t=$((t + 230 + (k * 37 + n * 11) % 90))
        printf 't %d 120 120\nc %d %d 200 60 60\n' "$t" "$t" $((100 + k))
    done
}

# Waits for the board's line for round $1 and prints the milliseconds from
# $2 (date +%s%N); fails past $3 ms.
attendre_affichee() {
    local fin
    while :; do
        fin=$(date +%s%N)
        grep -q "^salle : partie $1 affichée$" "$SORTIE" && break
        (((fin - $2) / 1000000 < $3)) || { [[ -z "${SALLE_GARDER:-}" ]] || capturer "$SALLE_GARDER"; echouer "partie $1 absente du tableau après $3 ms"; }
        sleep 0.005
    done
    echo $(((fin - $2) / 1000000))
}

mkdir -m 700 "$TRAVAIL/xdg"
lancer_salle() {
    (cd "$TRAVAIL" && exec env XDG_DATA_HOME="$TRAVAIL/donnees" XDG_CONFIG_HOME="$TRAVAIL/config" XDG_RUNTIME_DIR="$TRAVAIL/xdg" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$TRAVAIL/aucun-bus" "$@" >"$SORTIE" 2>"$TRAVAIL/erreurs.txt") &
    JEU_PID=$!
    FENETRE=$(timeout 20 xdotool search --sync --onlyvisible --name '^Mes progrès : la salle$' | head -1) ||
        echouer "le tableau de la salle n'est pas apparu"
}

# Median and worst of the delays given.
resumer() {
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "médiane %d ms, pire %d ms sur %d parties", v[int((NR + 1) / 2)], v[NR], NR }'
}

noms=(ana bea cleo dina elsa fanny gael hugo ines jade kilian lou)
verifier_tableau() {
    local i nom n plaus debut ms delais=()
    for ((i = 0; i < $1; i++)); do
        nom=${noms[$((i % ${#noms[@]}))]}
        n=$((5 + (i * 7) % 23))
        # Every fourth round sent without its timing: flagged.
        plaus=$(( i % 4 != 3 ))
        # Counted from before the record is sent: the figure holds the
        # recording's own time too.
        debut=$(date +%s%N)
        "$2" "$nom" "$n" "$plaus"
        ms=$(attendre_affichee "$DERNIERE" "$debut" "$LIMITE_SALLE_MS")
        delais+=("$ms")
    done
    echo "$3 : $(resumer "${delais[@]}")"
}

# --- On the server -------------------------------------------------------
enregistrer_serveur() {
    local t=""
    (($3)) && t=$(chronologie "$2")$'\n'
    DERNIERE=$(psql "$POSTE" -X -qAt -v ON_ERROR_STOP=1 -v nom="$1" -v t="$t" <<SQL | tail -1
SELECT enregistrer_partie(:'nom', $2, 0, $2 / 10.0, $2 * $2 / 10.0, nullif(:'t', ''));
SELECT max(numero) FROM parties_depuis(now() - interval '1 minute');
SQL
)
}
lancer_salle env ZENTIRO_CLASSEMENT="$POSTE" "$PROGRES" --salle
attendre_affichee 0 "$(date +%s%N)" 10000 >/dev/null
eval "$(xdotool getwindowgeometry --shell "$FENETRE")"
[[ "$WIDTH" == 1920 && "$HEIGHT" == 1080 ]] || echouer "pas en plein écran : ${WIDTH}x$HEIGHT"
verifier_tableau 20 enregistrer_serveur "serveur"
# Flagged rounds in the board's colour for them; the round of yesterday
# nowhere.
capturer "$TRAVAIL/serveur.png"
[[ -z "${SALLE_GARDER:-}" ]] || cp "$TRAVAIL/serveur.png" "$SALLE_GARDER"
(($(pixels_couleur "$TRAVAIL/serveur.png" '#ff9f1c') > 500)) || echouer "aucune partie suspecte marquée"
# A round struck by the organiser is not announced: the board's own
# reading every two seconds shows it in grey (hugo played the last round).
(($(pixels_couleur "$TRAVAIL/serveur.png" '#8a8a8a') == 0)) || echouer "une partie grise avant toute rature"
sql "UPDATE historique SET Rayee = true WHERE Pseudo = 'hugo'"
for essai in $(seq 20); do
    capturer "$TRAVAIL/rayee.png"
    (($(pixels_couleur "$TRAVAIL/rayee.png" '#8a8a8a') > 200)) && break
    ((essai < 20)) || echouer "la partie rayée n'est pas montrée rayée"
    sleep 0.1
done

# A round played by a real game on a machine of the class: one miss and one
# hit, then its record; on the board within a second of the moment the
# server gave the round. The game runs in a folder of its own, in a
# subshell, so that its prints and its process stay apart from the board's.
(
    TRAVAIL="$TRAVAIL/jeu"
    mkdir -p "$TRAVAIL"
    cp -a "$RUN/." "$TRAVAIL/"
    lancer_jeu ZENTIRO_CLASSEMENT="$POSTE" "$JEU"
    lancer_manche "reelle"
    rater_puis_toucher
    for _ in $(seq 300); do
        [[ -n "$(sql "SELECT 1 FROM historique WHERE Pseudo = 'reelle'")" ]] && break
        (($(depuis_valide) < 20000)) || echouer "la manche du jeu n'est pas enregistrée"
        sleep 0.02
    done
    fermer_et_mesurer >/dev/null
) || echouer "la manche du jeu n'a pas pu être jouée"
read -r numero moment_ms < <(sql "SELECT Numero, floor(extract(epoch FROM Moment) * 1000)::bigint
                                  FROM historique WHERE Pseudo = 'reelle'" | tr '|' ' ')
ms=$(attendre_affichee "$numero" "$((moment_ms * 1000000))" "$LIMITE_SALLE_MS")
echo "manche d'un vrai jeu : affichée $ms ms après son enregistrement sur le serveur"

# The server stopped and started again under the board.
bash "$SERVEUR_PG" arreter "$PG_DOSSIER"
sleep 1
vivant || echouer "le tableau s'est arrêté avec le serveur"
bash "$SERVEUR_PG" demarrer "$PG_DOSSIER"
reprise=$(date +%s%N)
enregistrer_serveur mael 12 1
ms=$(attendre_affichee "$DERNIERE" "$reprise" $((5000 + LIMITE_SALLE_MS)))
echo "serveur redémarré : la partie suivante affichée $ms ms après le redémarrage"
ms=$(fermer_et_mesurer)
sans_plantage "salle sur serveur"
((ms < LIMITE_FERMETURE_MS)) || echouer "fermeture en $ms ms"
! grep -q . "$TRAVAIL/erreurs.txt" || echouer "sortie d'erreur : $(cat "$TRAVAIL/erreurs.txt")"

# --- On the history file -------------------------------------------------
mkdir -p "$TRAVAIL/donnees/zentiro"
HIST="$TRAVAIL/donnees/zentiro/HistoriqueDesParties.db"
sqlite3 "$HIST" "PRAGMA journal_mode=WAL" ".read $SQL_HISTORIQUE" >/dev/null
# The game keeps the history open in WAL mode, as here.
coproc ECRIVAIN { sqlite3 "$HIST"; }
echo "PRAGMA journal_mode=WAL;" >&"${ECRIVAIN[1]}"
read -r _ <&"${ECRIVAIN[0]}"
FICHIER_NUMERO=0
enregistrer_fichier() {
    FICHIER_NUMERO=$((FICHIER_NUMERO + 1))
    local t moment
    t=$(chronologie "$2")
    moment=$(date -u +%Y-%m-%dT%H:%M:%S.000Z)
    printf "BEGIN; INSERT INTO parties VALUES (%d, '%s', '%s', %d, 0, %s, %s, 0, '%s'); INSERT INTO verdicts VALUES (%d, %d, '%s'); COMMIT; SELECT 'fait';\n" \
        "$FICHIER_NUMERO" "$moment" "$1" "$2" "$(($2 / 10)).$(($2 % 10))" "$(($2 * $2 / 10))" "$t" \
        "$FICHIER_NUMERO" "$3" "$( (($3)) || echo 'intervalles entre touchés trop réguliers')" >&"${ECRIVAIN[1]}"
    read -r _ <&"${ECRIVAIN[0]}"
    DERNIERE=$FICHIER_NUMERO
}
lancer_salle env ZENTIRO_CLASSEMENT= "$PROGRES" --salle "aujourd'hui"
attendre_affichee 0 "$(date +%s%N)" 10000 >/dev/null
verifier_tableau 20 enregistrer_fichier "fichier"
capturer "$TRAVAIL/fichier.png"
(($(pixels_couleur "$TRAVAIL/fichier.png" '#ff9f1c') > 500)) || echouer "aucune partie suspecte marquée (fichier)"
ms=$(fermer_et_mesurer)
sans_plantage "salle sur fichier"
! grep -q . "$TRAVAIL/erreurs.txt" || echouer "sortie d'erreur : $(cat "$TRAVAIL/erreurs.txt")"
echo "PRAGMA wal_checkpoint;" >&"${ECRIVAIN[1]}"
echo "$(basename "$0") : ok"
