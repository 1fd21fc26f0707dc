#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A name with a capital letter, then a name already stored: each shows its
# red message and starts no round.
source "$(dirname "$0")/commun.sh"
demarrer_x
demarrer_jeu
lignes_base "INSERT INTO players VALUES ('bob', 3, 1, 0.3, 0.9)"

nouveau_nom "Bob"
sleep 0.5
capturer "$TRAVAIL/majuscule.png"
message1=$(zone_couleur "$TRAVAIL/majuscule.png" "#da1c1c")
[[ -n "$message1" ]] || echouer "pas de message pour « Bob »"

xdotool key ctrl+a BackSpace
taper "bob"
cliquer 215 488
sleep 0.5
capturer "$TRAVAIL/double.png"
message2=$(zone_couleur "$TRAVAIL/double.png" "#da1c1c")
[[ -n "$message2" && "$message2" != "$message1" ]] || echouer "pas de message pour « bob » déjà pris"
grep -q "bob" "$TRAVAIL/sortie.txt" || echouer "la liste des noms n'a pas été écrite"

# Still on the selection screen, entry and all, and no countdown started.
sleep 3.5
capturer "$TRAVAIL/apres.png"
[[ -n "$(zone_couleur "$TRAVAIL/apres.png" "#cfc8c8")" ]] || echouer "l'écran de sélection a disparu"
[[ -z "$(zone_couleur "$TRAVAIL/apres.png" "#fb8007")" ]] || echouer "une manche a commencé"
[[ "$(lignes_base "SELECT count(*) FROM players")" == 1 ]] || echouer "la base a changé"
echo "refus : ok"
