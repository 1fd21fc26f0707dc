#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game takes no command line: options that Qt would read for itself
# (another window title, another display platform, a window geometry)
# change nothing, and the title screen comes up as usual.
source "$(dirname "$0")/commun.sh"
demarrer_x
cp -a "$RUN/." "$TRAVAIL/"
# lancer_jeu waits for a visible window titled exactly "Zentiro" on this X
# server: a retitled window, or one drawn offscreen, never comes.
lancer_jeu "$BIN" -qwindowtitle Autre -platform offscreen -qwindowgeometry 300x200+0+0

xprop -id "$FENETRE" WM_NAME | grep -q '"Zentiro"$' || echouer "titre : $(xprop -id "$FENETRE" WM_NAME)"
taille=$(xwininfo -id "$FENETRE" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
[[ "$taille" == 1280x720 ]] || echouer "taille $taille"
capturer "$TRAVAIL/titre.png"
# The red game title stands at the top-left of the title screen.
read -r x y _ _ <<<"$(zone_couleur "$TRAVAIL/titre.png" "#ff0000")" || true
[[ -n "${x:-}" ]] && ((x < 100 && y < 100)) || echouer "pas d'écran titre (titre rouge : ${x:-} ${y:-})"
grep -q "Autre\|offscreen" "$TRAVAIL/erreurs.txt" && echouer "une option a été lue : $(cat "$TRAVAIL/erreurs.txt")"
vivant || echouer "le jeu s'est arrêté"
echo "arguments ignorés : ok"
