#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The launcher of an installed tree, as a player meets it: a fresh HOME gets
# its own folder, the game runs in it and a round lands in that folder's
# store; a second start keeps the row; a store already in the folder is never
# replaced while a damaged picture and missing sounds are brought back; a
# folder that cannot be created or written, or a copy that fails halfway,
# gives one line on stderr, no game and no half-copied file; a shared
# leaderboard set in the player's settings reaches the game, its first line
# that is neither blank nor a comment, while a setting that is no readable
# file, or too long a line, is refused with one line naming it and never
# passed over for the machine's.
# Usage: lanceur.sh BUILD_DIR FERMER_FENETRE_BINARY RUN_DIR
set -euo pipefail
construit=$(readlink -f "$1")
T=$(mktemp -d)
# Another user must reach the installed tree in the refusal cases.
chmod 755 "$T"
cmake --install "$construit" --prefix "$T/prefixe" >/dev/null
LANCEUR="$T/prefixe/games/zentiro"
DONNEES="$T/prefixe/share/games/zentiro"

source "$(dirname "$0")/../e2e/commun.sh" "$LANCEUR" "$2" "$3"
trap 'chmod -R u+w "$T"; rm -rf "$T"; nettoyer' EXIT

export HOME="$T/maison"
mkdir "$HOME"
unset XDG_DATA_HOME
JOUEUR="$HOME/.local/share/zentiro"
FICHIERS=(ClassementDesJoueurs.db EcranTitre.png Audio/music.mp3 Audio/gmSound.wav)

lignes_zentiro() { grep '^Zentiro' "$TRAVAIL/erreurs.txt" || true; }

# The game runs in the folder given, and said nothing on stderr: it found
# its picture, its sounds and its store there.
joue_dans() {
    local cwd
    cwd=$(readlink "/proc/$JEU_PID/cwd")
    [[ "$cwd" == "$1" ]] || echouer "le jeu tourne dans $cwd au lieu de $1"
    [[ -z "$(lignes_zentiro)" ]] || echouer "stderr du jeu : $(lignes_zentiro)"
}

# Each file of the folder given is the installed one.
comme_installe() {
    local f
    for f in "${@:2}"; do
        cmp -s "$DONNEES/$f" "$1/$f" || echouer "$1/$f n'est pas la copie installée"
    done
}

sans_temporaire() {
    [[ -z "$(find "$1" -name '.zentiro.*')" ]] || echouer "fichier temporaire laissé : $(find "$1" -name '.zentiro.*')"
}

figures() {
    sqlite3 "$1" "SELECT \"CiblesTouchées\", \"ClicsRatés\" FROM players WHERE Pseudo = '$2'" 2>/dev/null || true
}

fermer() {
    fermer_et_mesurer >/dev/null
}

mode_de() { stat -c %a "$1"; }

# --- A fresh HOME: the folder is made and filled, the game runs there, and a
# round with one miss and one hit is recorded in that folder's store. The
# folders made above the player's folder are private; the player's folder
# has the modes the umask gives.
demarrer_x
umask 022
lancer_jeu "$LANCEUR"
joue_dans "$JOUEUR"
comme_installe "$JOUEUR" "${FICHIERS[@]}"
for d in "$HOME/.local" "$HOME/.local/share"; do
    [[ $(mode_de "$d") == 700 ]] || echouer "$d créé en mode $(mode_de "$d") au lieu de 700"
done
[[ $(mode_de "$JOUEUR") == 755 ]] || echouer "$JOUEUR en mode $(mode_de "$JOUEUR") au lieu de 755"
# Everything installed for the player is in the folder: the launcher's own
# list of files has not fallen behind the install rules.
(cd "$DONNEES" && find . -type f) | while read -r f; do
    [[ -f "$JOUEUR/$f" ]] || echouer "$f installé mais pas copié dans $JOUEUR"
done

lancer_manche "lanceur"
rater_puis_toucher
# The row is written once time is up, about 13 s after "Valider".
while [[ -z "$(figures "$JOUEUR/ClassementDesJoueurs.db" lanceur)" ]]; do
    (($(depuis_valide) < 20000)) || echouer "la manche n'est pas dans $JOUEUR/ClassementDesJoueurs.db"
    sleep 0.2
done
[[ "$(figures "$JOUEUR/ClassementDesJoueurs.db" lanceur)" == "1|1" ]] ||
    echouer "la base du joueur dit $(figures "$JOUEUR/ClassementDesJoueurs.db" lanceur) au lieu de 1|1"
sleep 0.5
fermer
echo "premier lancement : manche enregistrée dans $JOUEUR"

# --- The second start keeps the row, and the game reads it. Meanwhile one
# byte of the picture was changed in place and its date put back: same size,
# same time, other content; it is the installed picture again.
cp "$JOUEUR/ClassementDesJoueurs.db" "$T/apres_manche.db"
touch -r "$JOUEUR/EcranTitre.png" "$T/date"
printf '\x00' | dd of="$JOUEUR/EcranTitre.png" bs=1 seek=5000 conv=notrunc status=none
touch -r "$T/date" "$JOUEUR/EcranTitre.png"
cmp -s "$DONNEES/EcranTitre.png" "$JOUEUR/EcranTitre.png" && echouer "l'octet changé est déjà nul"
lancer_jeu "$LANCEUR"
joue_dans "$JOUEUR"
cmp -s "$JOUEUR/ClassementDesJoueurs.db" "$T/apres_manche.db" || echouer "second lancement : la base a changé"
comme_installe "$JOUEUR" EcranTitre.png
grep -q lanceur "$TRAVAIL/sortie.txt" || echouer "second lancement : le classement ne montre pas lanceur"
fermer
echo "second lancement : ligne gardée, image abîmée au même poids remise"

# --- A store already there before the first start, under XDG_DATA_HOME: it
# stays as it is, while a damaged picture and the missing sounds are copied,
# and an old half copy is swept away.
export XDG_DATA_HOME="$T/donnees"
autre="$XDG_DATA_HOME/zentiro"
mkdir -p "$autre"
cp "$T/apres_manche.db" "$autre/ClassementDesJoueurs.db"
echo "pas une image" >"$autre/EcranTitre.png"
# What a start killed in the middle of a copy left, long ago, goes too.
mkdir "$autre/Audio"
head -c 1000 "$DONNEES/Audio/music.mp3" >"$autre/Audio/.zentiro.Ab12Cd"
touch -d '-5 min' "$autre/Audio/.zentiro.Ab12Cd"
lancer_jeu "$LANCEUR"
joue_dans "$autre"
cmp -s "$autre/ClassementDesJoueurs.db" "$T/apres_manche.db" || echouer "base déjà là : remplacée"
comme_installe "$autre" EcranTitre.png Audio/music.mp3 Audio/gmSound.wav
sans_temporaire "$autre"
fermer
echo "base déjà là : gardée ; image et sons remis, vieille copie partielle enlevée"

# --- The player's folder is a symbolic link to where the files live: the
# game runs there, and old half copies are swept there too.
export XDG_DATA_HOME="$T/lien"
mkdir -p "$XDG_DATA_HOME" "$T/ailleurs"
cp -a "$autre/." "$T/ailleurs/"
ln -s "$T/ailleurs" "$XDG_DATA_HOME/zentiro"
for f in .zentiro.Ef34Gh Audio/.zentiro.Ij56Kl; do
    head -c 1000 "$DONNEES/Audio/music.mp3" >"$T/ailleurs/$f"
    touch -d '-5 min' "$T/ailleurs/$f"
done
lancer_jeu "$LANCEUR"
joue_dans "$T/ailleurs"
sans_temporaire "$T/ailleurs"
fermer
echo "dossier du joueur par un lien : vieilles copies partielles enlevées"

# --- Refusals: the launcher alone, which must end with status 1 and one
# line on stderr naming the folder, without starting the game (a game
# started here would open its window and be stopped by the timeout).
# Root writes through mode bits, so as root these run as nobody.
autre_utilisateur=()
((EUID == 0)) && autre_utilisateur=(setpriv --reuid=65534 --regid=65534 --clear-groups)
# refus CASE PATTERN XDG_DATA_HOME [COMMAND...]: COMMAND runs the launcher.
refus() {
    local cas=$1 motif=$2 xdg=$3 statut=0
    shift 3
    env XDG_DATA_HOME="$xdg" timeout 20 "$@" >"$T/sortie.txt" 2>"$T/erreurs.txt" || statut=$?
    ((statut == 1)) || echouer "$cas : statut $statut au lieu de 1 ($(cat "$T/erreurs.txt"))"
    [[ $(wc -l <"$T/erreurs.txt") == 1 ]] || echouer "$cas : stderr : $(cat "$T/erreurs.txt")"
    grep -Eq "$motif" "$T/erreurs.txt" || echouer "$cas : ligne inattendue : $(cat "$T/erreurs.txt")"
    echo "$cas : « $(cat "$T/erreurs.txt") »"
    sans_temporaire "$xdg"
}

mkdir "$T/ferme"
chmod 555 "$T/ferme"
refus "XDG_DATA_HOME non inscriptible" "^Zentiro : .*créer.*$T/ferme/zentiro\$" "$T/ferme" \
    "${autre_utilisateur[@]}" "$LANCEUR"
[[ -z "$(ls -A "$T/ferme")" ]] || echouer "XDG_DATA_HOME non inscriptible : $(ls -A "$T/ferme")"

mkdir -p "$T/lecture/zentiro"
chmod 555 "$T/lecture/zentiro"
refus "dossier du joueur en lecture seule" "^Zentiro : .*$T/lecture/zentiro\$" "$T/lecture" \
    "${autre_utilisateur[@]}" "$LANCEUR"
[[ -z "$(ls -A "$T/lecture/zentiro")" ]] || echouer "lecture seule : $(ls -A "$T/lecture/zentiro")"

# A copy that fails halfway (here a file size limit below the sound's, as a
# full disk would): every file left is whole, the missing ones are absent.
# The limit's signal is ignored so that the copy fails instead of dying.
refus "copie interrompue" "^Zentiro : copie impossible de .* dans $T/plein/zentiro\$" "$T/plein" \
    bash -c 'ulimit -f 100; trap "" XFSZ; exec "$0"' "$LANCEUR"
presents=0
for f in "${FICHIERS[@]}"; do
    if [[ -e "$T/plein/zentiro/$f" ]]; then
        comme_installe "$T/plein/zentiro" "$f"
        presents=$((presents + 1))
    fi
done
((presents < ${#FICHIERS[@]})) || echouer "copie interrompue : tout a été copié malgré la limite"

# --- The shared leaderboard's setting reaches the game: a server nobody
# listens for makes it stop with one line naming that server. The player's
# file is read (without a final line break), under XDG_CONFIG_HOME or
# ~/.config; a ZENTIRO_CLASSEMENT already set wins over it.
mkdir -p "$T/config/zentiro" "$HOME/.config/zentiro"
# The game itself starts here: a runtime folder keeps Qt's notice about a
# missing one off stderr.
mkdir -m 700 "$T/execution"
export XDG_RUNTIME_DIR="$T/execution"
printf 'host=127.0.0.1 port=1 dbname=zentiro' >"$T/config/zentiro/classement"
printf 'host=127.0.0.1 port=2 dbname=zentiro\n' >"$HOME/.config/zentiro/classement"
refus "réglage du serveur (XDG_CONFIG_HOME)" "^Zentiro : serveur 127\.0\.0\.1:1, base zentiro : .*" \
    "$T/srv" env XDG_CONFIG_HOME="$T/config" "$LANCEUR"
refus "réglage du serveur (~/.config)" "^Zentiro : serveur 127\.0\.0\.1:2, base zentiro : .*" \
    "$T/srv" env -u XDG_CONFIG_HOME "$LANCEUR"
refus "ZENTIRO_CLASSEMENT déjà donné" "^Zentiro : serveur 127\.0\.0\.1:3, base zentiro : .*" \
    "$T/srv" env XDG_CONFIG_HOME="$T/config" ZENTIRO_CLASSEMENT="host=127.0.0.1 port=3 dbname=zentiro" \
    "$LANCEUR"

# --- What an administrator or a player may leave at those places. The
# machine's file is the installed launcher's /etc/zentiro/classement, put
# here by a copy of the launcher beside it that reads it from $T/etc.
machine="$T/etc/zentiro/classement"
mkdir -p "${machine%/*}"
LANCEUR_ESSAI="${LANCEUR%/*}/zentiro-essai"
sed "s|^reglage_machine=/etc/zentiro/classement\$|reglage_machine=$machine|" "$LANCEUR" >"$LANCEUR_ESSAI"
chmod 755 "$LANCEUR_ESSAI"
grep -q "^reglage_machine=$machine\$" "$LANCEUR_ESSAI" || echouer "le lanceur ne nomme plus /etc/zentiro/classement"
printf '# Réglage de la machine\nhost=127.0.0.1 port=9 dbname=zentiro\n' >"$machine"
# The player's setting for each case, made afresh at $T/cfg/zentiro/classement.
f="$T/cfg/zentiro/classement"
long=$(head -c 5000 /dev/zero | tr '\0' x)
preparer() {
    rm -rf "$T/cfg"
    mkdir -p "$T/cfg/zentiro"
    case $1 in
    commentaires) printf '# mon serveur\n\n   \n  # ancien : port=1\n  host=127.0.0.1 port=4 dbname=zentiro\nport=5\n' >"$f" ;;
    absent) ;;
    fifo) mkfifo "$f" ;;
    dossier) mkdir "$f" ;;
    peripherique) ln -s /dev/zero "$f" ;;
    lien-casse) ln -s "$T/absent" "$f" ;;
    trop-long) printf '# long\nhost=127.0.0.1 port=6 dbname=zentiro options=%s\n' "$long" >"$f" ;;
    # "host=127.0.0.1 port=7 dbname=zentiro options=" is 45 bytes.
    juste-4096) printf 'host=127.0.0.1 port=7 dbname=zentiro options=%s' "${long:0:4096-45}" >"$f" ;;
    esac
}
serveur() { echo "^Zentiro : serveur 127\.0\.0\.1:$1, base zentiro : "; }
illisible="^Zentiro : réglage du classement illisible \(pas un fichier ordinaire lisible\) : $f\$"
while IFS='|' read -r cas motif; do
    preparer "$cas"
    refus "réglage : $cas" "$motif" "$T/srv" env XDG_CONFIG_HOME="$T/cfg" "$LANCEUR_ESSAI"
done <<FIN
commentaires|$(serveur 4)
absent|$(serveur 9)
fifo|$illisible
dossier|$illisible
peripherique|$illisible
lien-casse|$illisible
trop-long|^Zentiro : réglage du classement trop long \(plus de 4096 octets\) : $f\$
juste-4096|$(serveur 7)
FIN
# A file the player cannot read is refused too, never passed over for the
# machine's. Root reads anything: as root, this runs as nobody.
preparer absent
echo "host=127.0.0.1 port=8 dbname=zentiro" >"$f"
chmod 600 "$f"
[[ ${#autre_utilisateur[@]} -gt 0 ]] || chmod 000 "$f"
chmod 755 "$T/cfg" "$T/cfg/zentiro"
mkdir -p "$T/srv-autre"
refus "réglage : illisible pour le joueur" \
    "^Zentiro : réglage du classement illisible \(pas un fichier ordinaire lisible\) : $f\$" "$T/srv-autre" \
    "${autre_utilisateur[@]}" env XDG_CONFIG_HOME="$T/cfg" HOME="$T/srv-autre" "$LANCEUR_ESSAI"
rm -rf "$T/srv-autre"

# A player's file of comments only keeps the local file: the machine's
# server is not tried, the game opens its window.
preparer absent
printf '# Pas de serveur pour moi.\n' >"$f"
lancer_jeu env XDG_CONFIG_HOME="$T/cfg" "$LANCEUR_ESSAI"
[[ -z "$(lignes_zentiro)" ]] || echouer "réglage sans ligne : $(lignes_zentiro)"
fermer
echo "réglage sans ligne : fichier local, celui de la machine ignoré"
rm -f "$LANCEUR_ESSAI"
echo "lanceur : ok"
