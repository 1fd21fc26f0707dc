#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The client area is 1280 x 720 and the size hints fix it, so a window
# manager refuses to resize it. The window carries the game's own icon, at
# every size the package installs, pixel for pixel.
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

# Task bars pair an X11 window with its menu entry by its class.
entree=$(basename "$(ls "$(dirname "$0")"/../../paquet/*.desktop)" .desktop)
xprop -id "$FENETRE" WM_CLASS | grep -q "= \"$entree\", \"$entree\"\$" ||
    echouer "classe $(xprop -id "$FENETRE" WM_CLASS) au lieu de $entree"

# _NET_WM_ICON: width, height, then that many ARGB pixels, for each size.
ICONES=$(readlink -f "$(dirname "$0")/../../paquet/icones")
xprop -len 100000000 -id "$FENETRE" -notype -f _NET_WM_ICON 32c ' = $0+\n' _NET_WM_ICON >"$TRAVAIL/icone.txt"
/usr/bin/python3 - "$TRAVAIL/icone.txt" "$ICONES"/zentiro-[0-9]*.png <<'FIN' || echouer "icône de la fenêtre"
import subprocess, sys
texte = open(sys.argv[1]).read()
if "=" not in texte:
    sys.exit("pas de _NET_WM_ICON : " + texte.strip())
nombres = [int(n) for n in texte.split("=", 1)[1].replace(",", " ").split()]
dans_la_fenetre = {}
i = 0
while i < len(nombres):
    l, h = nombres[i], nombres[i + 1]
    dans_la_fenetre[(l, h)] = nombres[i + 2:i + 2 + l * h]
    i += 2 + l * h
livrees = {}
for png in sys.argv[2:]:
    taille = subprocess.run(["identify", "-format", "%w %h", png], capture_output=True, text=True).stdout.split()
    l, h = int(taille[0]), int(taille[1])
    brut = subprocess.run(["convert", png, "-depth", "8", "rgba:-"], capture_output=True).stdout
    livrees[(l, h)] = [(brut[k + 3] << 24) | (brut[k] << 16) | (brut[k + 1] << 8) | brut[k + 2]
                       for k in range(0, len(brut), 4)]
if sorted(dans_la_fenetre) != sorted(livrees):
    sys.exit("tailles : %s au lieu de %s" % (sorted(dans_la_fenetre), sorted(livrees)))
# Qt keeps pictures with their colours multiplied by their opacity, so a
# translucent pixel comes back within one step of that scale (255 / alpha)
# of the file's value, and a fully transparent one with no colour at all;
# opacity, and every opaque pixel, come back exact.
def proche(a, b):
    alpha = a >> 24
    if alpha != b >> 24:
        return False
    if alpha == 0:
        return True
    ecart = 0 if alpha == 255 else 255 // alpha + 1
    return all(abs(((a >> s) & 255) - ((b >> s) & 255)) <= ecart for s in (0, 8, 16))
for taille, pixels in livrees.items():
    autres = [(hex(a), hex(b)) for a, b in zip(pixels, dans_la_fenetre[taille]) if not proche(a, b)]
    if autres:
        sys.exit("%dx%d : %d pixels sur %d diffèrent du PNG livré : %s" % (taille[0], taille[1], len(autres), len(pixels), autres[:4]))
print("icône : %d tailles, les pixels des PNG livrés" % len(livrees))
FIN

xdotool windowsize "$FENETRE" 800 600 || true
sleep 0.5
[[ "$(taille)" == 1280x720 ]] || echouer "redimensionnée en $(taille)"
echo "fenêtre : ok"
