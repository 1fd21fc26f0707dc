#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Faults a player's machine can have, each met by the real game: a start-up
# file missing, no sound device, a store file missing, not a database, or
# read-only (a store locked by another program: pannes_verrou.sh). Each
# time the game does what was chosen for that fault, says in one line on
# stderr what it could not have or do, does not crash or hang, and loses
# nothing from the store.
source "$(dirname "$0")/pannes_commun.sh"

# --- 1. No title picture: the title screen without it, one line.
copie_neuve
rm "$TRAVAIL/EcranTitre.png"
lancer_jeu "$BIN"
titre_affiche "image absente"
une_ligne "image absente" '^Zentiro : .*EcranTitre\.png'
# Every arrival at the title builds it afresh, picture slot and all.
cliquer 150 200                     # "Jouer"
sleep 0.5
cliquer 120 610                     # "Retour"
sleep 0.7
titre_affiche "image absente, second titre"
fermer_sans_panne "image absente"

# --- 2, 3. A sound file missing or undecodable, or no sound device at all:
# silence, one line for each thing that could not be had, and the round
# starts on time.
sans_son() {
    local cas=$1 nom=$2
    shift 2
    local motifs=()
    while [[ "$1" != -- ]]; do motifs+=("$1"); shift; done
    shift
    lancer_jeu "$@"
    titre_affiche "$cas"
    lignes_attendues "$cas" "${motifs[@]}"
    lancer_manche "$nom"
    decompte_a_l_heure "$cas"
}
copie_neuve
rm "$TRAVAIL/Audio/music.mp3"
sans_son "musique absente" muet '^Zentiro : son indisponible \(Audio/music\.mp3\)' -- "$BIN"
fermer_sans_panne "musique absente"
copie_neuve
rm "$TRAVAIL/Audio/gmSound.wav"
sans_son "son de départ absent" sourd '^Zentiro : son indisponible \(Audio/gmSound\.wav\)' -- "$BIN"
fermer_sans_panne "son de départ absent"
# Files of the right names holding something else: the decoders give up.
copie_neuve
seq 1 3000 >"$TRAVAIL/Audio/music.mp3"
seq 1 300 | sed "s/.*/pas un son/" >"$TRAVAIL/Audio/gmSound.wav"
sans_son "sons illisibles" brouille '^Zentiro : son indisponible \(Audio/music\.mp3\)' \
    '^Zentiro : son indisponible \(Audio/gmSound\.wav\)' -- "$BIN"
fermer_sans_panne "sons illisibles"
# An audio driver that does not exist stands for a machine with no device;
# this round is played to its end and recorded.
copie_neuve
sans_son "pas de sortie audio" silence '^Zentiro : son indisponible \(.+\) : .+' -- \
    SDL_AUDIODRIVER=aucun "$BIN"
rater_puis_toucher
attendre_resultats "pas de sortie audio"
attendre_ligne_base silence || echouer "pas de sortie audio : la manche n'est pas enregistrée"
[[ "$(figures silence)" == "1|1" ]] || echouer "pas de sortie audio : la base dit $(figures silence)"
retour_au_titre "pas de sortie audio"
# Still that one line: the title music asked for again stays silent too.
[[ $(lignes_zentiro | grep -c .) == 1 ]] || echouer "pas de sortie audio : $(lignes_zentiro)"
fermer_sans_panne "pas de sortie audio"

# --- 4. No store file: the game makes it with an empty table, and the
# first round is recorded in it.
copie_neuve
rm "$TRAVAIL/ClassementDesJoueurs.db"
lancer_jeu "$BIN"
titre_affiche "base absente"
aucune_ligne "base absente"
[[ "$(lignes_base "SELECT count(*) FROM players")" == 0 ]] || echouer "base absente : table non créée"
lancer_manche neuve
rater_puis_toucher
attendre_resultats "base absente"
attendre_ligne_base neuve || echouer "base absente : la manche n'est pas enregistrée"
[[ "$(figures neuve)" == "1|1" ]] || echouer "base absente : la base dit $(figures neuve)"
aucune_ligne "base absente"
fermer_sans_panne "base absente"
echo "base absente : table créée, manche enregistrée (1 touché, 1 raté)"

# A file that holds other things but no table players: the table is added,
# the rest is left as it was.
copie_neuve
rm "$TRAVAIL/ClassementDesJoueurs.db"
lignes_base "CREATE TABLE autre (x); INSERT INTO autre VALUES ('garde')"
lancer_jeu "$BIN"
titre_affiche "table absente"
aucune_ligne "table absente"
[[ "$(lignes_base "SELECT count(*) FROM players")" == 0 ]] || echouer "table absente : table non créée"
[[ "$(lignes_base "SELECT x FROM autre")" == garde ]] || echouer "table absente : l'autre table a changé"
fermer_sans_panne "table absente"

# --- 5. A store file that is not a database, or that cannot be opened at
# all: start-up stops before any window with one line naming the file and
# the reason, a non-zero status, and the file as it was.
demarrage_refuse() {
    local cas=$1 motif=$2 statut=0 avant
    touch "$TRAVAIL/sortie.txt" "$TRAVAIL/erreurs.txt"
    avant=$(ls -A "$TRAVAIL")
    (cd "$TRAVAIL" && SDL_AUDIODRIVER=dummy timeout 10 "$BIN" >sortie.txt 2>erreurs.txt) || statut=$?
    ((statut != 124)) || echouer "$cas : le jeu ne s'est pas arrêté en 10 s"
    ((statut != 0 && statut < 128)) || echouer "$cas : statut de sortie $statut"
    sans_plantage "$cas"
    une_ligne "$cas" "$motif"
    # No title menu was built: its leaderboard print would be there.
    [[ ! -s "$TRAVAIL/sortie.txt" ]] || echouer "$cas : le jeu est allé jusqu'au menu"
    [[ "$(ls -A "$TRAVAIL")" == "$avant" ]] || echouer "$cas : fichiers ajoutés : $(ls -A "$TRAVAIL")"
    echo "$cas : statut de sortie $statut"
}

copie_neuve
seq 1 2000 | sed 's/^/ligne de texte /' >"$(base)"
cp "$(base)" "$TEMOIN/texte.db"
demarrage_refuse "pas une base" '^Zentiro : ClassementDesJoueurs\.db : file is not a database$'
cmp "$(base)" "$TEMOIN/texte.db" || echouer "pas une base : le fichier a changé"

copie_neuve
rm "$(base)"
mkdir "$(base)"
demarrage_refuse "un dossier à la place" '^Zentiro : ClassementDesJoueurs\.db : unable to open'
[[ -d "$(base)" && -z "$(ls -A "$(base)")" ]] || echouer "un dossier à la place : le dossier a changé"

# --- 6. A read-only store: the round is played and shown, one line says
# the score was not recorded, the file is unchanged, the game goes on.
# Root writes through any mode bits, so as root the game runs as nobody in
# a folder nobody can read but not write; otherwise taking the write bits
# is enough.
copie_neuve
semer_bob
cp "$(base)" "$TEMOIN/lecture.db"
touch "$TRAVAIL/sortie.txt" "$TRAVAIL/erreurs.txt"
if ((EUID == 0)); then
    # A copy of the program, as nobody may not reach the build folder.
    mkdir "$TRAVAIL/programme"
    install -m 755 "$BIN" "$TRAVAIL/programme/zentiro"
    chmod 755 "$TRAVAIL"
    chmod 644 "$(base)"
    commande=(setpriv --reuid=65534 --regid=65534 --clear-groups "$TRAVAIL/programme/zentiro")
    setpriv --reuid=65534 --regid=65534 --clear-groups sh -c ": >>'$(base)'" 2>/dev/null &&
        echouer "lecture seule : nobody peut écrire la base"
else
    chmod a-w "$(base)" "$TRAVAIL"
    commande=("$BIN")
fi
lancer_jeu "${commande[@]}"
titre_affiche "lecture seule"
aucune_ligne "lecture seule"
lancer_manche lecture
rater_puis_toucher
attendre_resultats "lecture seule"
attendre_ligne 'non enregistré' 5 || echouer "lecture seule : aucune ligne sur stderr"
# The history cannot be made in the read-only folder either: its own line,
# after the record step's.
attendre_ligne 'historique non enregistré' 5 || echouer "lecture seule : pas de ligne pour l'historique"
lignes_attendues "lecture seule" '^Zentiro : score non enregistré : ClassementDesJoueurs\.db : .*readonly' \
    '^Zentiro : historique non enregistré : HistoriqueDesParties\.db : '
resultats_encore_affiches "lecture seule"
cmp "$(base)" "$TEMOIN/lecture.db" || echouer "lecture seule : la base a changé"
retour_au_titre "lecture seule"
fermer_sans_panne "lecture seule"
chmod u+w "$TRAVAIL" "$(base)"

echo "pannes : ok"
