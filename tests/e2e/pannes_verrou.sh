#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The store locked by another program while a round is recorded, met by
# the real game: the lock held past the game's wait, released within it,
# and the game closed, or "Menu" pressed, while it waits. Each time the
# game says in one line on stderr what it could not do, does not crash or
# hang, and loses nothing from the store.
source "$(dirname "$0")/pannes_commun.sh"

# --- 7. Another program holds the store in an exclusive transaction while
# the round is recorded (prendre_verrou, rendre_verrou).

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

echo "pannes_verrou : ok"
