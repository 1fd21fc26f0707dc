#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game on a shared leaderboard, a throwaway PostgreSQL server started
# here: a server that cannot be reached stops the game before its window; a
# round recorded by one game shows on the next game's leaderboard; two games
# recording one new name at the same moment make one row and lose no round;
# the server stopped during a round costs that round's record only,
# with one line on stderr, and the next round is recorded once it is back; a
# server that stops answering once the round was sent makes the game say
# the round may have been kept.
source "$(dirname "$0")/commun.sh"
demarrer_x 2560

SERVEUR_PG="$(dirname "$0")/../commun/serveur_pg.sh"
read -r PG_DOSSIER PG_PORT < <(bash "$SERVEUR_PG" creer $$)
trap 'bash "$SERVEUR_PG" detruire "$PG_DOSSIER"; nettoyer' EXIT
CONNEXION="postgresql://postgres@127.0.0.1:$PG_PORT/zentiro"
sql() { psql -X -qAt -h "$PG_DOSSIER" -p "$PG_PORT" -U postgres -d zentiro -c "$1"; }

lignes_zentiro() { grep '^Zentiro' "$TRAVAIL/erreurs.txt" || true; }

# A round lasts 14 s from "Valider" to its results (3 s of countdown, 10 s of
# ticks, 1 s of "TEMPS ÉCOULÉ"). Waits until the condition given holds, or
# until 16.5 s after the moment given (date +%s%N); what the round left is
# then checked as at 16.5 s.
attendre_fin_manche() {
    local limite=$(($1 + 16500000000))
    shift
    until "$@"; do
        (($(date +%s%N) < limite)) || return 0
        sleep 0.2
    done
}
enregistre() { [[ "$(sql "SELECT count(*) FROM players WHERE pseudo = '$1'")" == "$2" ]]; }

# The work folder holds no store file: a game that fell back on one would
# make it, and is caught below.
cp -a "$RUN/." "$TRAVAIL/"
rm -f "$TRAVAIL/ClassementDesJoueurs.db"

# The results screen's green "Rejouer" and the record notice's magenta, in
# the current game's own window.
capturer() { import -window "$FENETRE" "$1"; }
resultats_affiches() {
    capturer "$TRAVAIL/resultats.png"
    [[ -n "$(zone_couleur "$TRAVAIL/resultats.png" "#09a509")" ]]
}
record_annonce() {
    capturer "$TRAVAIL/record.png"
    [[ -n "$(zone_couleur "$TRAVAIL/record.png" "#f700ff")" ]]
}

# --- A server that cannot be reached: status 1 within the 5 s allowance,
# no window, one line.
for cas in "host=127.0.0.1 port=1 dbname=zentiro" "$CONNEXION-absente"; do
    debut=$(date +%s%N)
    statut=0
    (cd "$TRAVAIL" && ZENTIRO_CLASSEMENT="$cas" SDL_AUDIODRIVER=dummy timeout 10 "$BIN" \
        >"$TRAVAIL/sortie.txt" 2>"$TRAVAIL/erreurs.txt") || statut=$?
    ms=$((($(date +%s%N) - debut) / 1000000))
    [[ $statut == 1 ]] || echouer "injoignable ($cas) : statut $statut au lieu de 1"
    ((ms < 6000)) || echouer "injoignable ($cas) : $ms ms avant l'arrêt"
    [[ $(lignes_zentiro | grep -c .) == 1 ]] || echouer "injoignable ($cas) : stderr « $(lignes_zentiro) »"
    [[ -z "$(xdotool search --name '^Zentiro$' 2>/dev/null || true)" ]] ||
        echouer "injoignable ($cas) : une fenêtre est apparue"
    echo "injoignable : statut 1 en $ms ms, stderr « $(lignes_zentiro) »"
done

# --- A round recorded by one game, shown by the next. No click: the round
# scores 0.0 and lands as a new row.
lancer_jeu ZENTIRO_CLASSEMENT="$CONNEXION" "$BIN"
nouveau_nom "partage"
attendre_fin_manche "$(date +%s%N)" enregistre partage 1
resultats_affiches || echouer "partage : pas d'écran de résultats"
[[ "$(sql "SELECT ciblestouchées, clicsratés, score FROM players WHERE pseudo = 'partage'")" == "0|0|0" ]] ||
    echouer "partage : la manche n'est pas sur le serveur"
fermer_et_mesurer >/dev/null
lancer_jeu ZENTIRO_CLASSEMENT="$CONNEXION" "$BIN"
grep -q "'partage'" "$TRAVAIL/sortie.txt" || echouer "partage : absent du classement du second jeu"
cliquer 150 314                 # "Classement"
sleep 0.5
capturer "$TRAVAIL/classement.png"
fermer_et_mesurer >/dev/null
[[ -z "$(lignes_zentiro)" ]] || echouer "partage : stderr « $(lignes_zentiro) »"
echo "partage : la manche du premier jeu est au classement du second"

# --- Two games, one new name, the same moment. Both rounds score 0.0.
# Another connection holds the table while both rounds end, so both record
# steps wait and then run together once it lets go: one inserts the name's
# row, the other then meets an equal score and writes nothing. Neither is a
# record, and neither fails on the name's key.
mkdir "$TRAVAIL/b"
cp -a "$RUN/." "$TRAVAIL/b/"
rm -f "$TRAVAIL/b/ClassementDesJoueurs.db"
lancer_jeu ZENTIRO_CLASSEMENT="$CONNEXION" "$BIN"
JEU_A=$JEU_PID FENETRE_A=$FENETRE
TRAVAIL_A=$TRAVAIL
TRAVAIL=$TRAVAIL/b
lancer_jeu ZENTIRO_CLASSEMENT="$CONNEXION" "$BIN"
# The window found first may be A's: B's is the other one, once it shows.
JEU_B=$JEU_PID
FENETRE_B=""
for _ in $(seq 200); do
    FENETRE_B=$(xdotool search --onlyvisible --name '^Zentiro$' | grep -vx "$FENETRE_A" | head -1 || true)
    [[ -n "$FENETRE_B" ]] && break
    sleep 0.1
done
[[ -n "$FENETRE_B" ]] || echouer "duo : fenêtre du second jeu introuvable"
sleep 0.5
xdotool windowmove --sync "$FENETRE_B" 1280 0
eval "$(xdotool getwindowgeometry --shell "$FENETRE_B")"
ORIGINE_B=$X
# Game A's window at the left, B's at the right; clicks go to either.
vers() {
    if [[ $1 == A ]]; then
        JEU_PID=$JEU_A FENETRE=$FENETRE_A ORIGINE_X=0 TRAVAIL=$TRAVAIL_A
    else
        JEU_PID=$JEU_B FENETRE=$FENETRE_B ORIGINE_X=$ORIGINE_B TRAVAIL=$TRAVAIL_A/b
    fi
}
vers A; nouveau_nom "duo"
vers B; nouveau_nom "duo"
# Both rounds end about 13 to 15 s from now, within a second of each other.
sleep 11
coproc VERROU { psql -X -qAt -h "$PG_DOSSIER" -p "$PG_PORT" -U postgres -d zentiro; }
echo "BEGIN; LOCK TABLE players IN ACCESS EXCLUSIVE MODE; SELECT 'pris';" >&"${VERROU[1]}"
read -r _ <&"${VERROU[0]}"
sleep 5
# Both games' record steps wait for the table, side by side.
attente=$(sql "SELECT count(*) FROM pg_stat_activity WHERE datname = 'zentiro' AND wait_event_type = 'Lock'")
echo "COMMIT; SELECT 'rendu';" >&"${VERROU[1]}"
read -r _ <&"${VERROU[0]}"
exec {VERROU[1]}>&-
[[ $attente == 2 ]] || echouer "duo : $attente étape(s) record en attente au lieu de 2"
sleep 1
annonces=0
for jeu in A B; do
    vers $jeu
    resultats_affiches || echouer "duo : pas d'écran de résultats ($jeu)"
    if record_annonce; then annonces=$((annonces + 1)); fi
    [[ -z "$(lignes_zentiro)" ]] || echouer "duo : stderr de $jeu « $(lignes_zentiro) »"
done
((annonces == 0)) || echouer "duo : $annonces annonce(s) de record"
[[ "$(sql "SELECT count(*), max(score) FROM players WHERE pseudo = 'duo'")" == "1|0" ]] ||
    echouer "duo : $(sql "SELECT * FROM players WHERE pseudo = 'duo'")"
vers B; fermer_et_mesurer >/dev/null
vers A; fermer_et_mesurer >/dev/null
echo "duo : une ligne, aucune manche perdue, aucun record annoncé"

# --- The server stops during a round: the results show, one line says the
# score was not recorded, and "Rejouer" records once it is back.
lancer_jeu ZENTIRO_CLASSEMENT="$CONNEXION" "$BIN"
nouveau_nom "coupe"
sleep 2
bash "$SERVEUR_PG" arreter "$PG_DOSSIER"
sleep 14.5
resultats_affiches || echouer "coupé : pas d'écran de résultats"
[[ $(lignes_zentiro | grep -c .) == 1 ]] && lignes_zentiro | grep -q 'score non enregistré' ||
    echouer "coupé : stderr « $(lignes_zentiro) »"
echo "coupé : stderr « $(lignes_zentiro) »"
bash "$SERVEUR_PG" demarrer "$PG_DOSSIER"
cliquer 620 590                 # "Rejouer"
attendre_fin_manche "$(date +%s%N)" enregistre coupe 1
resultats_affiches || echouer "coupé : pas d'écran de résultats après « Rejouer »"
[[ "$(sql "SELECT count(*) FROM players WHERE pseudo = 'coupe'")" == 1 ]] ||
    echouer "coupé : la manche rejouée n'est pas enregistrée"
[[ $(lignes_zentiro | grep -c .) == 1 ]] || echouer "coupé : stderr « $(lignes_zentiro) »"
fermer_et_mesurer >/dev/null

# --- The server stops answering while the round is on its way (its backend
# frozen, as behind a dead link): the game cannot know whether the round was
# kept and says so; back on the title, its leaderboard shows what the server
# holds.
lancer_jeu ZENTIRO_CLASSEMENT="$CONNEXION" "$BIN"
nouveau_nom "gele"
sleep 2
fige=$(sql "SELECT pid FROM pg_stat_activity WHERE application_name = 'zentiro'")
[[ $fige =~ ^[0-9]+$ ]] || echouer "figé : session du jeu « $fige »"
kill -STOP "$fige"
sleep 21
kill -CONT "$fige"
resultats_affiches || echouer "figé : pas d'écran de résultats"
[[ $(lignes_zentiro | grep -c .) == 1 ]] && lignes_zentiro | grep -q '^Zentiro : score peut-être enregistré : ' ||
    echouer "figé : stderr « $(lignes_zentiro) »"
echo "figé : stderr « $(lignes_zentiro) »"
sleep 1
cliquer 1070 590                # "Menu"
sleep 1
garde=$(sql "SELECT count(*) FROM players WHERE pseudo = 'gele'")
vu=$(grep -c "'gele'" "$TRAVAIL/sortie.txt" || true)
[[ $garde == 0 && $vu == 0 || $garde == 1 && $vu -ge 1 ]] ||
    echouer "figé : $garde ligne(s) sur le serveur, $vu au classement du titre"
echo "figé : $garde ligne(s) sur le serveur, le titre montre la même chose"
fermer_et_mesurer >/dev/null

[[ ! -e "$TRAVAIL/ClassementDesJoueurs.db" && ! -e "$TRAVAIL/b/ClassementDesJoueurs.db" ]] ||
    echouer "un fichier de classement local a été créé"
echo "serveur : ok"
