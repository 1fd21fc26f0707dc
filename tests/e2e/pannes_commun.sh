# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the fault scenarios (pannes.sh, pannes_verrou.sh): the game's
# stderr lines, its close, the screens seen from outside, a round played
# with one miss and one hit, and the store's rows.
# Usage: source pannes_commun.sh ZENTIRO_BINARY FERMER_FENETRE_BINARY RUN_DIR
source "$(dirname "${BASH_SOURCE[0]}")/commun.sh"
demarrer_x

TEMOIN=$(mktemp -d)
# The read-only case takes the write bit from the working folder; give it
# back so that the folder can go.
trap 'chmod -R u+w "$TRAVAIL" 2>/dev/null; rm -rf "$TEMOIN"; nettoyer' EXIT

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
