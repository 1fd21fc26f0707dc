#!/usr/bin/env bash
# The client area is 1280 x 720 and the size hints fix it, so a window
# manager refuses to resize it.
source "$(dirname "$0")/commun.sh"
demarrer_x
demarrer_wm
demarrer_jeu

taille() { xwininfo -id "$FENETRE" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
[[ "$(taille)" == 1280x720 ]] || echouer "taille $(taille)"
indices=$(xprop -id "$FENETRE" WM_NORMAL_HINTS)
grep -q "minimum size: 1280 by 720" <<<"$indices" || echouer "pas de taille minimale : $indices"
grep -q "maximum size: 1280 by 720" <<<"$indices" || echouer "pas de taille maximale : $indices"
xprop -id "$FENETRE" WM_NAME | grep -q '"Zentiro"' || echouer "titre"

xdotool windowsize "$FENETRE" 800 600 || true
sleep 0.5
[[ "$(taille)" == 1280x720 ]] || echouer "redimensionnée en $(taille)"
echo "fenêtre : ok"
