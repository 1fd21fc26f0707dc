#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a player hears, recorded by SDL's disk audio driver: the title music
# from its beginning at start-up, cut when the round is launched; the
# round-start sound once per round, over silence, for two rounds in a row
# ("Rejouer"); the title music from its beginning again after "Menu"; and
# silence at once when the window is closed.
# Usage: sons.sh ZENTIRO FERMER_FENETRE RUN_DIR ECOUTE
source "$(dirname "$0")/commun.sh"
ECOUTE=$(readlink -f "$4")
demarrer_x

SORTIE="$TRAVAIL/sortie.raw"
cp -a "$RUN/." "$TRAVAIL/"
lancer_jeu env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$SORTIE" "$BIN"

# True while the results screen (its green hits line) is on screen.
resultats_affiches() {
    capturer "$TRAVAIL/ecran.png"
    [[ -n "$(zone_couleur "$TRAVAIL/ecran.png" "#09a509")" ]]
}
attendre_resultats() {
    for _ in $(seq 120); do
        resultats_affiches && return 0
        sleep 0.25
    done
    echouer "pas d'écran de résultats"
}

sleep 3                         # the title music plays
nouveau_nom "sons"
attendre_resultats
sleep 1
cliquer 620 590                 # "Rejouer"
sleep 1
resultats_affiches && echouer "« Rejouer » n'a pas quitté les résultats"
attendre_resultats
sleep 1
cliquer 1010 590                # "Menu"
sleep 3.5                       # the title music again

# Where the close request falls in the output, then the close.
octets=$(stat -c %s "$SORTIE")
ms=$(fermer_et_mesurer)
echo "fermeture en $ms ms"

ecoute=$("$ECOUTE" "$SORTIE" "$TRAVAIL/Audio/music.mp3" "$TRAVAIL/Audio/gmSound.wav" "$octets") ||
    echouer "écoute impossible"
echo "$ecoute"

# The cues in the order they were heard.
ordre=$(awk '$1 == "musique" || $1 == "signal" { print $2, $1 }' <<<"$ecoute" | sort -n |
    awk '{ printf "%s%s", (NR > 1 ? " " : ""), $2 }')
[[ "$ordre" == "musique signal signal musique" ]] ||
    echouer "entendu « $ordre » au lieu de « musique signal signal musique »"

awk '
    $1 == "musique" { m[++nm] = $2 }
    $1 == "signal" { s[++ns] = $2 }
    $1 == "son" { debut[++nson] = $2; fin[nson] = $3 }
    $1 == "fermeture" { ferme = $2 }
    $1 == "son_apres_fermeture" { apres = $2 }
    function echec(texte) { print "ÉCHEC : " texte > "/dev/stderr"; echoue = 1 }
    # The sound heard at time t: the end of its stretch, or -1 in silence.
    function fin_du_son(t,    i) {
        for (i = 1; i <= nson; i++) if (debut[i] <= t + 0.01 && t < fin[i]) return fin[i]
        return -1
    }
    END {
        if (m[1] > 1.0) echec("la musique commence " m[1] " s après le démarrage")
        # The music plays on until the round is launched, and the round-start
        # sound then stands alone: silence follows it until the next cue.
        if (fin_du_son(s[1] - 0.3) < 0) echec("la musique s’est tue avant le lancement de la manche")
        for (k = 1; k <= 2; k++)
            if (fin_du_son(s[k]) > s[k] + 1.2) echec("le signal " k " n’est pas suivi du silence")
        if (s[2] - s[1] < 14) echec("deux signaux dans une même manche")
        # Every stretch of sound begins with one of the cues.
        for (i = 1; i <= nson; i++) {
            connu = 0
            for (k = 1; k <= 2; k++)
                if ((m[k] - debut[i])^2 < 0.05^2 || (s[k] - debut[i])^2 < 0.05^2) connu = 1
            if (!connu) echec("un son inattendu à " debut[i] " s")
        }
        # The music still played when the window was closed, and stopped at once.
        if (fin_du_son(ferme - 0.1) < 0) echec("la musique ne jouait plus à la fermeture")
        if (apres > 0.3) echec(apres " s de son après la demande de fermeture")
        exit echoue
    }' <<<"$ecoute" || echouer "ce que le joueur entend"
echo "sons : ok"
