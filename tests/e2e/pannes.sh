#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Faults a player's machine can have, each met by the real game: a start-up
# file missing, no sound device, a store file missing, not a database,
# read-only, or locked by another program while a round is recorded (and
# the game closed, or "Menu" pressed, while it waits). Each
# time the game does what was chosen for that fault, says in one line on
# stderr what it could not have or do, does not crash or hang, and loses
# nothing from the store.
source "$(dirname "$0")/commun.sh"
demarrer_x

TEMOIN=$(mktemp -d)
VERROU_PID=""
arreter_verrou() {
    [[ -n "$VERROU_PID" ]] && kill "$VERROU_PID" 2>/dev/null || true
}
# The read-only case takes the write bit from the working folder; give it
# back so that the folder can go.
trap 'arreter_verrou; chmod -R u+w "$TRAVAIL" 2>/dev/null; rm -rf "$TEMOIN"; nettoyer' EXIT

# A fresh copy of run/ for each case; what the previous case left goes.
copie_neuve() {
    chmod -R u+w "$TRAVAIL"
    find "$TRAVAIL" -mindepth 1 -delete
    cp -a "$RUN/." "$TRAVAIL/"
}

# The game's own stderr lines; the toolkit's notices are left aside.
lignes_zentiro() { grep '^Zentiro' "$TRAVAIL/erreurs.txt" || true; }

# The game's lines on stderr, exactly as many as the extended regular
# expressions given, each matching its own in order; shown in the test's log.
lignes_attendues() {
    local cas=$1 lignes i=0 ligne
    shift
    lignes=$(lignes_zentiro)
    [[ $(grep -c . <<<"$lignes") == $# ]] ||
        echouer "$cas : $# ligne(s) attendue(s) sur stderr, vu : ${lignes:-rien}"
    while IFS= read -r ligne; do
        i=$((i + 1))
        grep -Eq "${!i}" <<<"$ligne" || echouer "$cas : ligne inattendue : $ligne"
        echo "$cas : stderr « $ligne »"
    done <<<"$lignes"
}
une_ligne() { lignes_attendues "$1" "$2"; }

aucune_ligne() {
    [[ -z "$(lignes_zentiro)" ]] || echouer "$1 : stderr inattendu : $(lignes_zentiro)"
}

# Waits up to the number of seconds given for a game line on stderr that
# matches the pattern.
attendre_ligne() {
    local motif=$1 secondes=$2
    for _ in $(seq $((secondes * 20))); do
        lignes_zentiro | grep -Eq "$motif" && return 0
        sleep 0.05
    done
    return 1
}

# The window manager's close request: the process must end (within three
# times the closing limit of the other scenarios, so a hang and not a slow
# machine fails here), with status 0 and no crash report.
fermer_sans_panne() {
    local cas=$1 statut=0
    "$FERMER" "$FENETRE" >/dev/null
    for _ in $(seq $((LIMITE_FERMETURE_MS * 3 / 10))); do
        vivant || break
        sleep 0.01
    done
    vivant && echouer "$cas : le jeu tourne encore $((LIMITE_FERMETURE_MS * 3)) ms après la demande de fermeture"
    wait "$JEU_PID" || statut=$?
    JEU_PID=""
    [[ $statut == 0 ]] || echouer "$cas : statut de sortie $statut"
    sans_plantage "$cas"
}

titre_affiche() {
    capturer "$TRAVAIL/titre.png"
    [[ -n "$(zone_couleur "$TRAVAIL/titre.png" "#ff0000")" ]] || echouer "$1 : pas d'écran titre"
}

# "Jouer", a new name, "Valider"; VALIDE is the moment of "Valider".
lancer_manche() {
    nouveau_nom "$1"
    VALIDE=$(date +%s%N)
}
depuis_valide() { echo $((($(date +%s%N) - VALIDE) / 1000000)); }

# The first countdown number must be on screen within 1.5 s of "Valider": a
# sound that cannot be played must not hold the round back. Prints when it
# was seen (the end of the capture that found it).
decompte_a_l_heure() {
    local debut
    while true; do
        debut=$(depuis_valide)
        ((debut < 1500)) || echouer "$1 : pas de compte à rebours 1,5 s après « Valider »"
        capturer "$TRAVAIL/decompte.png"
        if [[ -n "$(zone_couleur "$TRAVAIL/decompte.png" "#39a912")" ]]; then
            echo "$1 : compte à rebours vu $(depuis_valide) ms après « Valider »"
            return 0
        fi
    done
}

# During the ticks, one miss away from the target, then one hit in it (a
# miss leaves the target where it is). The row recorded must say 1 and 1.
rater_puis_toucher() {
    local x y w h
    while (($(depuis_valide) < 3400)); do sleep 0.05; done
    while (($(depuis_valide) < 10000)); do
        capturer "$TRAVAIL/manche.png"
        read -r x y w h <<<"$(zone_couleur "$TRAVAIL/manche.png" "#d05e82")" || true
        if [[ -n "${w:-}" ]] && ((w >= 100 && w <= 104 && h >= 100 && h <= 104)); then
            cliquer $((x < 640 ? 1200 : 60)) $((y < 360 ? 600 : 60))
            cliquer $((x + w / 2)) $((y + h / 2))
            return 0
        fi
        sleep 0.05
    done
    echouer "aucune cible trouvée"
}

# Waits for the results screen ("Cibles touchées" in green); RESULTATS is
# the moment it was seen, in ms after "Valider".
attendre_resultats() {
    while (($(depuis_valide) < 20000)); do
        capturer "$TRAVAIL/resultats.png"
        if [[ -n "$(zone_couleur "$TRAVAIL/resultats.png" "#09a509")" ]]; then
            RESULTATS=$(depuis_valide)
            return 0
        fi
        sleep 0.1
    done
    echouer "$1 : pas d'écran de résultats 20 s après « Valider »"
}

resultats_encore_affiches() {
    capturer "$TRAVAIL/resultats2.png"
    [[ -n "$(zone_couleur "$TRAVAIL/resultats2.png" "#09a509")" ]] ||
        echouer "$1 : l'écran de résultats a disparu"
}

# "Menu" on the results screen brings a new title screen.
retour_au_titre() {
    cliquer 1010 590
    sleep 1
    titre_affiche "$1 : « Menu »"
}

figures() {
    lignes_base "SELECT \"CiblesTouchées\", \"ClicsRatés\" FROM players WHERE Pseudo = '$1'"
}

attendre_ligne_base() {
    for _ in $(seq 60); do
        [[ -n "$(figures "$1" 2>/dev/null)" ]] && return 0
        sleep 0.05
    done
    return 1
}

BOB="bob|3|1|0.3|0.9"
semer_bob() { lignes_base "INSERT INTO players VALUES ('bob', 3, 1, 0.3, 0.9)"; }
bob_intact() {
    [[ "$(lignes_base "SELECT * FROM players WHERE Pseudo = 'bob'")" == "$BOB" ]] ||
        echouer "$1 : la ligne de bob a changé"
}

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
une_ligne "lecture seule" '^Zentiro : score non enregistré : ClassementDesJoueurs\.db : .*readonly'
resultats_encore_affiches "lecture seule"
cmp "$(base)" "$TEMOIN/lecture.db" || echouer "lecture seule : la base a changé"
retour_au_titre "lecture seule"
fermer_sans_panne "lecture seule"
chmod u+w "$TRAVAIL" "$(base)"

# --- 7. Another program holds the store in an exclusive transaction while
# the round is recorded. It reads its statements from a pipe, so the test
# decides when the transaction ends.
prendre_verrou() {
    mkfifo "$TRAVAIL/verrou.fifo"
    sqlite3 "$(base)" <"$TRAVAIL/verrou.fifo" >"$TRAVAIL/verrou.txt" 2>&1 &
    VERROU_PID=$!
    exec 7>"$TRAVAIL/verrou.fifo"
    echo ".timeout 2000" >&7
    echo "BEGIN EXCLUSIVE;" >&7
    # Held once a plain reader is turned away.
    for _ in $(seq 100); do
        sqlite3 "$(base)" "SELECT count(*) FROM players" >/dev/null 2>&1 || return 0
        sleep 0.02
    done
    echouer "le verrou n'a pas été pris : $(cat "$TRAVAIL/verrou.txt")"
}
rendre_verrou() {
    echo "COMMIT;" >&7
    exec 7>&-
    wait "$VERROU_PID" || echouer "le programme qui verrouille a échoué : $(cat "$TRAVAIL/verrou.txt")"
    VERROU_PID=""
}

# Taken 12 s after "Valider": during the ticks, before time is up (13 s
# at the soonest) and so before the record step.
manche_sous_verrou() {
    copie_neuve
    semer_bob
    lancer_jeu "$BIN"
    lancer_manche "$1"
    rater_puis_toucher
    while (($(depuis_valide) < 12000)); do sleep 0.05; done
    prendre_verrou
    attendre_resultats "$1"
}

# Held past the game's 5 s wait: the results stay, one line, nothing written.
manche_sous_verrou bloque
attendre_ligne 'non enregistré' 12 || echouer "verrou tenu : aucune ligne sur stderr"
echo "verrou tenu : échec signalé $(($(depuis_valide) - RESULTATS)) ms après l'apparition des résultats"
une_ligne "verrou tenu" '^Zentiro : score non enregistré : ClassementDesJoueurs\.db : database is locked$'
resultats_encore_affiches "verrou tenu"
rendre_verrou
[[ -z "$(figures bloque)" ]] || echouer "verrou tenu : une ligne a été écrite : $(figures bloque)"
bob_intact "verrou tenu"
[[ "$(lignes_base "PRAGMA integrity_check")" == ok ]] || echouer "verrou tenu : base abîmée"
[[ ! -e "$(base)-journal" ]] || echouer "verrou tenu : journal laissé"
retour_au_titre "verrou tenu"
fermer_sans_panne "verrou tenu"

# Released within the game's wait: the record step, which began under the
# lock (the results were already on screen), writes the round once free.
manche_sous_verrou attente
sleep 2
echo "SELECT 'pendant le verrou', count(*) FROM players WHERE Pseudo = 'attente';" >&7
rendre_verrou
libere=$(depuis_valide)
grep -qx 'pendant le verrou|0' "$TRAVAIL/verrou.txt" ||
    echouer "verrou rendu : la manche était écrite avant : $(cat "$TRAVAIL/verrou.txt")"
attendre_ligne_base attente || echouer "verrou rendu : la manche n'est pas enregistrée"
echo "verrou rendu : résultats à $RESULTATS ms, verrou rendu à $libere ms, ligne écrite avant $(depuis_valide) ms"
[[ "$(figures attente)" == "1|1" ]] || echouer "verrou rendu : la base dit $(figures attente)"
bob_intact "verrou rendu"
aucune_ligne "verrou rendu"
retour_au_titre "verrou rendu"
fermer_sans_panne "verrou rendu"

# Held across the record step, the lock must not hold the game back: the
# record step waits at most 5 s, and a close request during that wait ends
# the game as quickly as anywhere else. Nothing is written after it.
manche_sous_verrou fermeture
sleep 0.5                           # the record step is waiting now
duree=$(fermer_et_mesurer)
echo "verrou tenu, fermeture pendant l'attente du record : fin du processus en $duree ms"
((duree <= LIMITE_FERMETURE_MS)) ||
    echouer "verrou tenu, fermeture : $duree ms, plus que les $LIMITE_FERMETURE_MS ms permises"
sans_plantage "verrou tenu, fermeture"
rendre_verrou
[[ -z "$(figures fermeture)" ]] || echouer "verrou tenu, fermeture : une ligne a été écrite : $(figures fermeture)"
bob_intact "verrou tenu, fermeture"
[[ "$(lignes_base "PRAGMA integrity_check")" == ok ]] || echouer "verrou tenu, fermeture : base abîmée"
une_ligne "verrou tenu, fermeture" '^Zentiro : score non enregistré : ClassementDesJoueurs\.db : database is locked$'

# "Menu" while the record step waits: the new title menu's ranking query
# waits its turn and then for the file, 5 s in all, not one wait after the
# other. Counted from the click to the title screen on screen, which the
# window can only draw once the wait is over.
manche_sous_verrou menu
sleep 0.5
cliquer 1010 590                    # "Menu"
clic=$(date +%s%N)
while true; do
    capturer "$TRAVAIL/titre.png"
    [[ -n "$(zone_couleur "$TRAVAIL/titre.png" "#ff0000")" ]] && break
    (($(date +%s%N) - clic < 20000000000)) || echouer "verrou tenu, « Menu » : pas d'écran titre en 20 s"
    sleep 0.05
done
bloque=$((($(date +%s%N) - clic) / 1000000))
echo "verrou tenu, « Menu » pendant l'attente du record : écran titre $bloque ms après le clic"
((bloque <= 7000)) || echouer "verrou tenu, « Menu » : fenêtre figée $bloque ms (5 s permises, plus la capture)"
lignes_attendues "verrou tenu, « Menu »" \
    '^Zentiro : score non enregistré : ClassementDesJoueurs\.db : database is locked$' \
    '^Zentiro : classement illisible \(ClassementDesJoueurs\.db : database is locked\)$'
rendre_verrou
[[ -z "$(figures menu)" ]] || echouer "verrou tenu, « Menu » : une ligne a été écrite : $(figures menu)"
bob_intact "verrou tenu, « Menu »"
fermer_sans_panne "verrou tenu, « Menu »"

echo "pannes : ok"
