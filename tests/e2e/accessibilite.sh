#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game as a keyboard and a screen reader meet it: a real accessibility
# bus (at-spi-bus-launcher on a private session bus, accessibility switched
# on as a screen reader does), the real game under Xvfb with a window
# manager, keys pressed from outside with xdotool, and the tree of
# accessible objects read through AT-SPI (accessibilite.py).
# Usage: accessibilite.sh ZENTIRO_BINARY FERMER_FENETRE_BINARY RUN_DIR
ici="$(cd "$(dirname "$0")" && pwd)"
source "$ici/commun.sh"

# The session bus and the accessibility bus run in a process group of their
# own, ended with the test.
GROUPE_BUS=""
arreter_bus() {
    [[ -n "$GROUPE_BUS" ]] && kill -- "-$GROUPE_BUS" 2>/dev/null || true
    nettoyer
}
trap arreter_bus EXIT

demarrer_x
demarrer_wm
: >"$TRAVAIL/bus"
setsid bash -c '
    dbus-daemon --session --nofork --print-address=3 3>"$1" &
    for _ in $(seq 100); do [[ -s "$1" ]] && break; sleep 0.05; done
    DBUS_SESSION_BUS_ADDRESS=$(head -1 "$1") exec /usr/libexec/at-spi-bus-launcher --launch-immediately
' _ "$TRAVAIL/bus" >/dev/null 2>&1 &
GROUPE_BUS=$!
for _ in $(seq 100); do [[ -s "$TRAVAIL/bus" ]] && break; sleep 0.05; done
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$TRAVAIL/bus")
[[ -n "$DBUS_SESSION_BUS_ADDRESS" ]] || echouer "le bus de session n'a pas démarré"
export DBUS_SESSION_BUS_ADDRESS

# Accessibility on, as a screen reader sets it, once the launcher owns its
# name; the game reads it when it starts.
/usr/bin/python3 - <<'PY' || echouer "le bus d'accessibilité n'a pas démarré"
import time
import dbus
bus = dbus.SessionBus()
for _ in range(100):
    if bus.name_has_owner("org.a11y.Bus"):
        break
    time.sleep(0.05)
etat = dbus.Interface(bus.get_object("org.a11y.Bus", "/org/a11y/bus"),
                      "org.freedesktop.DBus.Properties")
etat.Set("org.a11y.Status", "IsEnabled", True)
PY

demarrer_jeu
/usr/bin/python3 "$ici/accessibilite.py" "$JEU_PID" "$(base)" || echouer "voir ci-dessus"
vivant || echouer "le jeu s'est arrêté"
echo "clavier et lecteur d'écran : ok"
