#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every finished round kept in the history beside the leaderboard, with its
# timing, by the real game on a player's folder of the previous version: a
# round with hits and misses, then "Rejouer" and a round with no press. The
# leaderboard's file keeps its one table and its rows; the history's rows
# agree with the results and with the click log the game printed. Then a
# history that cannot be written: one line on stderr, and the round is on
# the board as ever.
source "$(dirname "$0")/commun.sh"
demarrer_x

cp -a "$RUN/." "$TRAVAIL/"
rm -f "$TRAVAIL/HistoriqueDesParties.db"
sqlite3 "$(base)" "INSERT INTO players(Pseudo, \"CiblesTouchées\", \"ClicsRatés\", CiblesParSec, Score)
    VALUES ('ancien', 50, 0, 5.0, 1000.0), ('zoé', 1, 9, 0.1, -5.0)"
schema_avant=$(sqlite3 "$(base)" .schema)
lignes_avant=$(lignes_base "SELECT * FROM players ORDER BY Pseudo")
historique() { sqlite3 "$TRAVAIL/HistoriqueDesParties.db" "$1"; }

lancer_jeu "$BIN"
lancer_manche "histoire"
# Hits and misses while the ticks run, as in a player's round.
touches=0
rates=0
n=0
precedente=""
while (($(depuis_valide) < 3400)); do sleep 0.05; done
while (($(depuis_valide) < 11000)); do
    capturer "$TRAVAIL/manche.png"
    read -r x y w h <<<"$(zone_couleur "$TRAVAIL/manche.png" "#d05e82")" || true
    if [[ -n "${w:-}" ]] && ((w >= 100 && w <= 104 && h >= 100 && h <= 104)) &&
        [[ "$x $y" != "$precedente" ]]; then
        n=$((n + 1))
        if ((n % 3 == 0)); then
            cliquer $((x < 640 ? 1200 : 60)) $((y < 360 ? 600 : 60))
            rates=$((rates + 1))
        else
            cliquer $((x + w / 2)) $((y + h / 2))
            touches=$((touches + 1))
            precedente="$x $y"
        fi
    fi
    sleep 0.05
done
((touches >= 3 && rates >= 1)) || echouer "trop peu de clics ($touches touchés, $rates ratés)"
while (($(depuis_valide) < 15500)); do sleep 0.1; done
# The click log as the game printed it after the last press.
journal=$(grep '^{' "$TRAVAIL/sortie.txt" | tail -1)

cliquer 640 590                 # "Rejouer": a round with no press at all
VALIDE=$(date +%s%N)
while (($(depuis_valide) < 15000)); do sleep 0.1; done
capturer "$TRAVAIL/resultats.png"
[[ -n "$(zone_couleur "$TRAVAIL/resultats.png" "#09a509")" ]] || echouer "pas d'écran de résultats"
ms=$(fermer_et_mesurer)
((ms < LIMITE_FERMETURE_MS)) || echouer "fermeture trop lente ($ms ms)"
sans_plantage "historique"
! grep -q "historique non enregistré" "$TRAVAIL/erreurs.txt" ||
    echouer "historique en panne : $(cat "$TRAVAIL/erreurs.txt")"

# The leaderboard's file: its one table as it was, the earlier rows as they
# were, and the new name's row.
[[ "$(sqlite3 "$(base)" .schema)" == "$schema_avant" ]] ||
    echouer "le fichier du classement a changé de forme : $(sqlite3 "$(base)" .schema)"
[[ "$(lignes_base "SELECT * FROM players WHERE Pseudo <> 'histoire' ORDER BY Pseudo")" == "$lignes_avant" ]] ||
    echouer "les lignes du classement ont changé"
[[ "$(lignes_base "SELECT \"CiblesTouchées\", \"ClicsRatés\" FROM players WHERE Pseudo = 'histoire'")" == "$touches|$rates" ]] ||
    echouer "la manche n'est pas au classement"

# Two rows, in order, the first with its figures, the second empty.
[[ "$(historique "SELECT count(*) FROM parties")" == 2 ]] ||
    echouer "$(historique "SELECT count(*) FROM parties") lignes d'historique au lieu de 2"
attendu=$(awk -v h="$touches" -v m="$rates" 'BEGIN { printf "%.2f", (h - sqrt(m)) * (h / 10) }')
ligne=$(historique "SELECT Pseudo, \"CiblesTouchées\", \"ClicsRatés\", printf('%.1f', CiblesParSec), printf('%.2f', Score), Record FROM parties WHERE Numero = 1")
[[ "$ligne" == "histoire|$touches|$rates|$(awk -v h="$touches" 'BEGIN { printf "%.1f", h / 10 }')|$attendu|0" ]] ||
    echouer "première ligne : « $ligne » pour $touches touchés, $rates ratés, score $attendu"
ligne=$(historique "SELECT Pseudo, \"CiblesTouchées\", \"ClicsRatés\", Score, Record FROM parties WHERE Numero = 2")
[[ "$ligne" == "histoire|0|0|0.0|0" ]] || echouer "deuxième ligne : « $ligne »"
# Each moment a UTC time of the last minutes.
for numero in 1 2; do
    age=$(historique "SELECT CAST((julianday('now') - julianday(Moment)) * 86400 AS INTEGER) FROM parties WHERE Numero = $numero AND Moment GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:[0-9][0-9].[0-9][0-9][0-9]Z'")
    [[ -n "$age" ]] && ((age >= 0 && age < 120)) || echouer "moment de la ligne $numero : $(historique "SELECT Moment FROM parties WHERE Numero = $numero")"
done

# The timing read as a stranger would, from its text form: it starts with
# the first target at 0 ms, never goes back in time, each hit inside the
# target then on screen and each miss outside it, as many presses of each
# kind as the counts and one target more than hits; and the click log made
# from its presses (first place of each position, last outcome) is the one
# the game printed.
verifier_chronologie() {
    awk -v h="$2" -v m="$3" -v journal="$4" '
        function faute(t) { print "ligne " NR " : " t; fini = 1; exit 1 }
        # The sqlite3 shell ends the text, which ends its last line, with a
        # line of its own.
        NF == 0 { next }
        NR == 1 && !($1 == "c" && $2 == 0) { faute("pas de première cible à 0 ms") }
        $2 < avant { faute("moment en arrière") }
        { avant = $2 }
        $1 == "c" { if (NF != 6 || $5 != $3 + 100 || $6 != $4 + 100) faute("cible mal formée"); c++; x1 = $3; y1 = $4; x2 = $5; y2 = $6; next }
        $1 == "t" || $1 == "r" {
            dedans = ($3 >= x1 && $3 <= x2 && $4 >= y1 && $4 <= y2)
            if (($1 == "t") != dedans) faute("issue qui ne suit pas de la cible")
            if ($1 == "t") t++; else r++
            p = "(" $3 ", " $4 ")"
            if (!(p in issue)) ordre[++k] = p
            issue[p] = ($1 == "t" ? "touché" : "raté")
            next
        }
        { faute("genre inconnu") }
        END {
            if (fini) exit 1
            if (t != h || r != m) { print t " touchés et " r " ratés au lieu de " h " et " m; exit 1 }
            if (c != t + 1) { print c " cibles pour " t " touchés"; exit 1 }
            s = ""
            for (i = 1; i <= k; i++) s = s (i > 1 ? ", " : "") ordre[i] ": " issue[ordre[i]]
            if (k > 0 && "{" s "}" != journal) { print "journal « {" s "} » au lieu de « " journal " »"; exit 1 }
        }'
}
raison=$(historique "SELECT Chronologie FROM parties WHERE Numero = 1" |
    verifier_chronologie - "$touches" "$rates" "$journal") ||
    echouer "chronologie de la première manche : $raison ; $(historique "SELECT Chronologie FROM parties WHERE Numero = 1" | tr '\n' ';')"
raison=$(historique "SELECT Chronologie FROM parties WHERE Numero = 2" | verifier_chronologie - 0 0 "") ||
    echouer "chronologie de la manche sans appui : $raison"
[[ "$(historique "SELECT count(*) FROM parties WHERE Numero = 2 AND Chronologie GLOB 'c 0 * * * *
'")" == 1 ]] || echouer "la manche sans appui n'a pas sa seule cible"

# A history the game cannot write (a folder stands where its file would):
# the line on stderr, the round on the board, the game goes on to its
# results and closes as ever.
rm -f "$TRAVAIL"/HistoriqueDesParties.db*
mkdir "$TRAVAIL/HistoriqueDesParties.db"
lancer_jeu "$BIN"
lancer_manche "panne"
rater_puis_toucher
while (($(depuis_valide) < 15000)); do sleep 0.1; done
capturer "$TRAVAIL/resultats.png"
[[ -n "$(zone_couleur "$TRAVAIL/resultats.png" "#09a509")" ]] || echouer "pas d'écran de résultats après la panne"
ms=$(fermer_et_mesurer)
((ms < LIMITE_FERMETURE_MS)) || echouer "fermeture trop lente après la panne ($ms ms)"
sans_plantage "historique en panne"
[[ "$(grep -c '^Zentiro : historique non enregistré : ' "$TRAVAIL/erreurs.txt")" == 1 ]] ||
    echouer "pas de ligne « historique non enregistré » : $(cat "$TRAVAIL/erreurs.txt")"
! grep -q "score non enregistré" "$TRAVAIL/erreurs.txt" || echouer "le score a souffert de la panne"
[[ "$(lignes_base "SELECT \"CiblesTouchées\", \"ClicsRatés\" FROM players WHERE Pseudo = 'panne'")" == "1|1" ]] ||
    echouer "la manche n'est pas au classement après la panne"
echo "historique : ok ($touches touchés, $rates ratés)"
