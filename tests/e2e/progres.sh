#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# "Mes progrès" on a seeded history, under Xvfb, driven with real input
# events: the names listed, a name's rounds drawn (the score line, the best
# so far rising, the day's bests), the damaged rows reported in one line and
# left aside, one round in detail (hits as dots, misses as crosses), the two
# CSV exports through the save dialog read back to the rows' figures, the
# history untouched, and the close.
# Usage: progres.sh ZENTIRO_PROGRES FERMER_FENETRE RUN_DIR HISTORY_SQL SEED_SCRIPT
source "$(dirname "$0")/commun.sh" "$1" "$2" "$3"
SQL=$4
SEMER=$5
demarrer_x

mkdir -p "$TRAVAIL/donnees/zentiro"
HIST="$TRAVAIL/donnees/zentiro/HistoriqueDesParties.db"
python3 "$SEMER" "$SQL" "$HIST" 25
empreinte=$(md5sum "$HIST" | cut -d' ' -f1)

# The time axis shows local time: UTC here, so the rows' days are the
# axis's days.
(cd "$TRAVAIL" && exec env TZ=UTC XDG_DATA_HOME="$TRAVAIL/donnees" ZENTIRO_CLASSEMENT= \
    XDG_CONFIG_HOME="$TRAVAIL/config" "$BIN" >"$TRAVAIL/sortie.txt" 2>"$TRAVAIL/erreurs.txt") &
JEU_PID=$!
FENETRE=$(timeout 20 xdotool search --sync --onlyvisible --name '^Mes progrès$' | head -1) ||
    echouer "la fenêtre Mes progrès n'est pas apparue"
xdotool windowmove --sync "$FENETRE" 0 0
eval "$(xdotool getwindowgeometry --shell "$FENETRE")"
ORIGINE_X=$X
ORIGINE_Y=$Y
sleep 1

# The names, in byte order: léo, then zoé.
cliquer 40 52                   # zoé
sleep 1.5
capturer "$TRAVAIL/suivi.png"
# The one line for what could not be read, and nothing for the rest.
grep -q "^Zentiro : Mes progrès : 2 partie(s) illisible(s), laissée(s) de côté : partie 1 : Score n'est pas un nombre" \
    "$TRAVAIL/erreurs.txt" || echouer "pas de ligne pour les lignes abîmées : $(cat "$TRAVAIL/erreurs.txt")"
# Score chart: the best-so-far line (magenta) rises from left to right: in
# the plot (below its legend), its pixels in the right third stand higher
# than those in the left third. The day's bests (green) are drawn.
convert "$TRAVAIL/suivi.png" -crop 740x220+370+170 +repage txt:- |
    awk -F'[,: ]+' '/#F700FF/ { if ($1 < 250) { g += $2; ng++ } else if ($1 > 490) { d += $2; nd++ } }
        END { if (!ng || !nd) { print "ligne absente (" ng ", " nd ")"; exit 1 }
              if (d / nd >= g / ng) { print "ne monte pas : " g / ng " puis " d / nd; exit 1 } }' \
    >"$TRAVAIL/meilleur.txt" || echouer "ligne du meilleur score : $(cat "$TRAVAIL/meilleur.txt")"
[[ -n "$(zone_couleur "$TRAVAIL/suivi.png" "#09a509")" ]] || echouer "pas de meilleurs du jour"

# One round in detail: the newest readable one, its hits as blue dots and
# its misses as red crosses.
cliquer 440 44                  # "Une partie"
sleep 1
capturer "$TRAVAIL/partie.png"
[[ -n "$(zone_couleur "$TRAVAIL/partie.png" "#0008ff")" ]] || echouer "pas de clics touchés"
[[ -n "$(zone_couleur "$TRAVAIL/partie.png" "#ff0000")" ]] || echouer "pas de croix des ratés"

# The round's presses, exported through the save dialog.
cliquer 886 76                  # "Exporter les appuis (CSV)…"
sleep 1.5
xdotool key ctrl+a
xdotool type --delay 5 "$TRAVAIL/appuis.csv"
xdotool key Return
sleep 1
[[ -f "$TRAVAIL/appuis.csv" ]] || echouer "pas d'export des appuis"
derniere=$(sqlite3 "$HIST" "SELECT \"CiblesTouchées\" || ' ' || \"ClicsRatés\" FROM parties WHERE Numero = 31")
read -r t r <<<"$derniere"
[[ "$(tail -n +2 "$TRAVAIL/appuis.csv" | grep -c ',touché,')" == "$t" ]] ||
    echouer "export des appuis : pas $t touchés"
[[ "$(tail -n +2 "$TRAVAIL/appuis.csv" | grep -c ',raté,')" == "$r" ]] ||
    echouer "export des appuis : pas $r ratés"
[[ "$(head -c 3 "$TRAVAIL/appuis.csv" | od -An -tx1 | tr -d ' ')" == efbbbf ]] ||
    echouer "export des appuis sans marque UTF-8"
[[ "$(grep -c $'\r$' "$TRAVAIL/appuis.csv")" == "$(wc -l <"$TRAVAIL/appuis.csv")" ]] ||
    echouer "export des appuis : lignes sans CRLF"

# The name's rounds: the 28 readable rows (all but the first two), the same
# figures as the file.
cliquer 333 44                  # "Au fil des parties"
sleep 0.5
cliquer 369 726                 # "Exporter les parties (CSV)…"
sleep 1.5
xdotool key ctrl+a
xdotool type --delay 5 "$TRAVAIL/parties.csv"
xdotool key Return
sleep 1
[[ -f "$TRAVAIL/parties.csv" ]] || echouer "pas d'export des parties"
tail -n +2 "$TRAVAIL/parties.csv" | tr -d '\r' | cut -d, -f1,4,5,7 >"$TRAVAIL/exportees.txt"
sqlite3 -separator , "$HIST" "SELECT Numero, \"CiblesTouchées\", \"ClicsRatés\", Score FROM parties
    WHERE Pseudo = 'zoé' AND Numero > 2 ORDER BY Numero" >"$TRAVAIL/attendues.txt"
# The store writes 40.0 as 40.0 and the export too; awk compares numbers.
paste -d, "$TRAVAIL/exportees.txt" "$TRAVAIL/attendues.txt" |
    awk -F, '{ for (i = 1; i <= 4; i++) if ($i + 0 != $(i + 4) + 0) { print NR ": " $0; exit 1 } }
             END { if (NR != 28) { print NR " lignes"; exit 1 } }' >"$TRAVAIL/ecarts.txt" ||
    echouer "export des parties différent du fichier : $(cat "$TRAVAIL/ecarts.txt")"

# A round with no press: no detail to draw, nothing reported as damaged.
cliquer 40 38                   # léo
sleep 1
cliquer 440 44
sleep 0.8
capturer "$TRAVAIL/leo.png"
! grep -q "léo" "$TRAVAIL/erreurs.txt" || echouer "la partie sans appui est dite abîmée"

# It only read.
[[ "$(md5sum "$HIST" | cut -d' ' -f1)" == "$empreinte" ]] || echouer "l'historique a changé"
[[ "$(ls "$TRAVAIL/donnees/zentiro")" == "HistoriqueDesParties.db" ]] ||
    echouer "fichiers créés à côté : $(ls "$TRAVAIL/donnees/zentiro")"
ms=$(fermer_et_mesurer)
echo "fermeture en $ms ms"
sans_plantage "progrès"

# What cannot be read at all: a history that is not a database, and a
# server that does not answer. One line in the window and on stderr, no
# crash, and the close is not held up by the wait.
lancer_progres() {
    (cd "$TRAVAIL" && exec env XDG_DATA_HOME="$TRAVAIL/donnees" XDG_CONFIG_HOME="$TRAVAIL/config" \
        "$@" "$BIN" >"$TRAVAIL/sortie.txt" 2>"$TRAVAIL/erreurs.txt") &
    JEU_PID=$!
    FENETRE=$(timeout 20 xdotool search --sync --onlyvisible --name '^Mes progrès$' | head -1) ||
        echouer "la fenêtre Mes progrès n'est pas apparue"
}
printf 'ceci n%s est pas une base SQLite, seulement du texte qui en tient la place.\n' "'" >"$HIST"
lancer_progres env ZENTIRO_CLASSEMENT=
for _ in $(seq 50); do grep -q "Illisible" "$TRAVAIL/erreurs.txt" && break; sleep 0.1; done
grep -q "^Zentiro : Mes progrès : Illisible : .*HistoriqueDesParties.db : file is not a database" \
    "$TRAVAIL/erreurs.txt" || echouer "historique illisible : $(cat "$TRAVAIL/erreurs.txt")"
ms=$(fermer_et_mesurer)
sans_plantage "historique illisible"
# A server that accepts connections and never answers, on a port of its
# own written to port.txt; MUET is its pid.
serveur_muet() {
    python3 -c 'import socket, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(5)
print(s.getsockname()[1], flush=True); time.sleep(60)' >"$TRAVAIL/port.txt" &
    MUET=$!
    for _ in $(seq 50); do [[ -s "$TRAVAIL/port.txt" ]] && break; sleep 0.1; done
}
# A server that accepts the connection and never answers: the window is
# closed during the wait.
serveur_muet
lancer_progres env ZENTIRO_CLASSEMENT="host=127.0.0.1 port=$(cat "$TRAVAIL/port.txt") dbname=zentiro user=joueur"
sleep 1
ms=$(fermer_et_mesurer)
kill "$MUET" 2>/dev/null || true
echo "fermeture pendant l'attente du serveur en $ms ms"
((ms < LIMITE_FERMETURE_MS)) || echouer "fermeture retenue par l'attente du serveur ($ms ms)"
sans_plantage "serveur muet"
# Left to wait, the same server is said not to answer, within the allowance.
serveur_muet
lancer_progres env ZENTIRO_CLASSEMENT="host=127.0.0.1 port=$(cat "$TRAVAIL/port.txt") dbname=zentiro user=joueur"
for _ in $(seq 80); do grep -q "Illisible" "$TRAVAIL/erreurs.txt" && break; sleep 0.1; done
kill "$MUET" 2>/dev/null || true
grep -q "^Zentiro : Mes progrès : Illisible : " "$TRAVAIL/erreurs.txt" ||
    echouer "serveur muet non signalé : $(cat "$TRAVAIL/erreurs.txt")"
[[ "$(grep -c 'Mes progrès' "$TRAVAIL/erreurs.txt")" == 1 ]] || echouer "plus d'une ligne : $(cat "$TRAVAIL/erreurs.txt")"
ms=$(fermer_et_mesurer)
sans_plantage "serveur muet signalé"
echo "progrès : ok"
