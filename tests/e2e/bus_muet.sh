#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SDL's start connects to the system's message bus; one that accepts the
# connection and never answers holds that start for 25 s. The game does not
# wait for it: the round starts on time (silent), and a close request ends
# the game in its usual time, during the round as on the title screen.
# SDL tries the system bus only once it has a session bus: this test runs
# on a private one, as on a desktop.
if [[ -z "${BUS_MUET_SESSION:-}" ]]; then
    exec env BUS_MUET_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/commun.sh"
demarrer_x

BUS="$TRAVAIL/bus-muet"
python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(16)
ouvertes = []
while True:
    ouvertes.append(s.accept()[0])
' "$BUS" &
BUS_PID=$!
trap 'kill "$BUS_PID" 2>/dev/null || true; nettoyer' EXIT
for _ in $(seq 100); do [[ -S "$BUS" ]] && break; sleep 0.05; done
[[ -S "$BUS" ]] || echouer "le bus muet n'a pas démarré"

demarrer_muet() {
    find "$TRAVAIL" -mindepth 1 -maxdepth 1 ! -name bus-muet -exec rm -rf {} +
    cp -a "$RUN/." "$TRAVAIL/"
    lancer_jeu DBUS_SYSTEM_BUS_ADDRESS="unix:path=$BUS" "$BIN"
}

# During the round: the countdown shows within 1.5 s of "Valider", then
# the close.
demarrer_muet
nouveau_nom muet
valide=$(date +%s%N)
while :; do
    ecoule=$((($(date +%s%N) - valide) / 1000000))
    ((ecoule < 1500)) || echouer "pas de compte à rebours 1,5 s après « Valider »"
    capturer "$TRAVAIL/decompte.png"
    [[ -z "$(zone_couleur "$TRAVAIL/decompte.png" "#39a912")" ]] || break
done
echo "manche : compte à rebours vu $ecoule ms après « Valider »"
ms=$(fermer_et_mesurer)
echo "manche : fin du processus $ms ms après la demande de fermeture"
((ms < LIMITE_FERMETURE_MS)) || echouer "manche : $ms ms pour s'arrêter"
sans_plantage manche

# On the title screen, as soon as it shows: the start is then surely held.
demarrer_muet
ms=$(fermer_et_mesurer)
echo "titre : fin du processus $ms ms après la demande de fermeture"
((ms < LIMITE_FERMETURE_MS)) || echouer "titre : $ms ms pour s'arrêter"
sans_plantage titre
echo "bus muet : ok"
