#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Standard output that is the desktop's systemd journal (systemd then sets
# JOURNAL_STREAM to its "device:inode"): the diagnostic prints do not go
# there, the stderr lines still do. Any other standard output, including one
# that JOURNAL_STREAM does not name, gets the prints as before.
source "$(dirname "$0")/commun.sh"
demarrer_x

for cas in journal autre; do
    rm -rf "${TRAVAIL:?}"/*
    cp -a "$RUN/." "$TRAVAIL/"
    # No title picture: one line on stderr.
    rm "$TRAVAIL/EcranTitre.png"
    : >"$TRAVAIL/sortie.txt"
    if [[ $cas == journal ]]; then
        flux=$(stat -c '%d:%i' "$TRAVAIL/sortie.txt")
    else
        flux=$(stat -c '%d:%i' "$TRAVAIL/ClassementDesJoueurs.db")
    fi
    lancer_jeu JOURNAL_STREAM="$flux" "$BIN"
    fermer_et_mesurer >/dev/null
    grep -qx 'Zentiro : image de titre illisible (EcranTitre.png)' "$TRAVAIL/erreurs.txt" ||
        echouer "$cas : la ligne d'erreur manque"
    octets=$(stat -c %s "$TRAVAIL/sortie.txt")
    if [[ $cas == journal ]]; then
        ((octets == 0)) || echouer "journal : $octets octets de traces écrits dans le journal"
    else
        [[ "$(cat "$TRAVAIL/sortie.txt")" == "[]" ]] || echouer "autre : traces '$(head -c 200 "$TRAVAIL/sortie.txt")'"
    fi
    echo "$cas : $octets octets sur la sortie standard, la ligne d'erreur écrite"
done
echo "journal : ok"
