#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What another program may do to the store while the game runs.
# A store switched to write-ahead logging: after a round and the close, the
# file alone holds the round and no -wal file is left, so a copy of the file
# alone is a whole backup. A store deleted, or replaced by another file,
# during a round: the game says so in those words, not as a read-only file,
# and goes on.
source "$(dirname "$0")/commun.sh"
demarrer_x

lignes_zentiro() { grep '^Zentiro' "$TRAVAIL/erreurs.txt" || true; }

# A round with no press, from "Valider" to the moment its record step is
# over: the row is stored, or a line says why not.
manche_jusqu_au_record() {
    local nom=$1 avant_record=$2
    nouveau_nom "$nom"
    sleep 1
    $avant_record
    for _ in $(seq 400); do
        [[ -n "$(lignes_zentiro)" ]] && return 0
        [[ -n "$(lignes_base "SELECT 1 FROM players WHERE Pseudo = '$nom'" 2>/dev/null)" ]] && return 0
        sleep 0.05
    done
    echouer "$nom : ni ligne enregistrée ni message 20 s après « Valider »"
}

fermer() {
    local code=0
    "$FERMER" "$FENETRE" >/dev/null
    wait "$JEU_PID" || code=$?
    JEU_PID=""
    ((code == 0)) || echouer "$1 : code de sortie $code"
}

# --- Write-ahead log.
cp -a "$RUN/." "$TRAVAIL/"
[[ "$(lignes_base "PRAGMA journal_mode = WAL")" == wal ]] || echouer "WAL : mode non pris"
lancer_jeu "$BIN"
rien() { :; }
manche_jusqu_au_record journal rien
[[ -z "$(lignes_zentiro)" ]] || echouer "WAL : $(lignes_zentiro)"
fermer WAL
[[ ! -s "$(base)-wal" ]] || echouer "WAL : $(stat -c %s "$(base)-wal") octets laissés dans $(basename "$(base)")-wal"
mkdir "$TRAVAIL/copie"
cp "$(base)" "$TRAVAIL/copie/"
[[ "$(sqlite3 "$TRAVAIL/copie/ClassementDesJoueurs.db" "SELECT count(*) FROM players WHERE Pseudo = 'journal'")" == 1 ]] ||
    echouer "WAL : la copie du fichier seul n'a pas la manche"
echo "WAL : la manche est dans le fichier seul, pas de -wal laissé"

# --- Deleted, then replaced, during the round.
motif='^Zentiro : score non enregistré : ClassementDesJoueurs\.db : le fichier a été supprimé ou remplacé pendant que le jeu tournait$'
supprimer() { rm "$(base)"; }
remplacer() { cp "$(base)" "$TRAVAIL/autre.db" && mv "$TRAVAIL/autre.db" "$(base)"; }
for cas in supprimer remplacer; do
    rm -rf "${TRAVAIL:?}"/*
    cp -a "$RUN/." "$TRAVAIL/"
    lancer_jeu "$BIN"
    manche_jusqu_au_record "$cas" "$cas"
    [[ "$(lignes_zentiro | wc -l)" == 1 ]] && lignes_zentiro | grep -Eq "$motif" ||
        echouer "$cas : au lieu de la ligne attendue : $(lignes_zentiro)"
    lignes_zentiro
    # The game goes on: "Menu" brings the title.
    sleep 0.5
    cliquer 1010 590
    sleep 1
    capturer "$TRAVAIL/titre.png"
    [[ -n "$(zone_couleur "$TRAVAIL/titre.png" "#ff0000")" ]] || echouer "$cas : pas de retour au titre"
    fermer "$cas"
done
echo "base changée : ok"
