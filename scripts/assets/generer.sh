#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates the game's files in run/ (the title picture, the title tune,
# the round-start cue and the empty leaderboard database) and the menu icon.
# Run by hand only; the results are committed so a player needs no encoder.
set -euo pipefail
ici="$(cd "$(dirname "$0")" && pwd)"
run="$(cd "$ici/../.." && pwd)/run"

# Tools needed only here, not by the game: installed if missing.
bash "$ici/../installer.sh" "$ici/paquets.txt"

tmp="$(mktemp -d /tmp/zentiro-assets.XXXXXX)"
trap 'rm -rf "$tmp"' EXIT

# Qt is built with reduced relocations, hence -fPIC.
g++ -std=c++20 -O2 -Wall -Wextra -fPIC "$ici/image_titre.cpp" -o "$tmp/image_titre" \
  $(pkg-config --cflags --libs Qt6Gui)
g++ -std=c++20 -O2 -Wall -Wextra "$ici/synthe.cpp" -o "$tmp/synthe"

mkdir -p "$run/Audio"
"$tmp/image_titre" "$run/EcranTitre.png"
"$tmp/synthe" "$tmp/music.wav" "$run/Audio/gmSound.wav"

# Mono at a constant 80 kbit/s: plenty for square waves, and small.
lame --quiet --noreplaygain -m m -b 80 "$tmp/music.wav" "$run/Audio/music.mp3"

# The menu icon of the installed game, at each size a desktop's icon theme
# uses; the package installs these files as they are.
icones="$(cd "$ici/../.." && pwd)/paquet/icones"
g++ -std=c++20 -O2 -Wall -Wextra -fPIC "$ici/icone.cpp" -o "$tmp/icone" \
  $(pkg-config --cflags --libs Qt6Gui)
mkdir -p "$icones"
for taille in 16 22 24 32 48 64 128 256; do
  "$tmp/icone" "$taille" "$icones/zentiro-$taille.png"
done
# The icon of "Mes progrès", the progress window.
g++ -std=c++20 -O2 -Wall -Wextra -fPIC "$ici/icone_progres.cpp" -o "$tmp/icone_progres" \
  $(pkg-config --cflags --libs Qt6Gui)
for taille in 16 22 24 32 48 64 128 256; do
  "$tmp/icone_progres" "$taille" "$icones/zentiro-progres-$taille.png"
done

rm -f "$run/ClassementDesJoueurs.db"
sqlite3 "$run/ClassementDesJoueurs.db" < "$ici/classement.sql"

echo "Fichiers produits dans $run :"
ls -l "$run/EcranTitre.png" "$run/Audio/music.mp3" "$run/Audio/gmSound.wav" "$run/ClassementDesJoueurs.db"
