#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole game with Tab, Space and the letters of a name only, read through
# AT-SPI as a screen reader reads it: on every screen, only that screen's
# objects are there, none has the focus until Tab is pressed, Tab reaches
# every button and the entry, Space presses the button that has the focus,
# and Return does nothing on the selection screen. The title picture, the
# play area and the target have their French names.
# Usage: accessibilite.py GAME_PID STORE (DISPLAY and the session bus set)
import sqlite3
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

pid_jeu = int(sys.argv[1])
base = sys.argv[2]


def echouer(message):
    print("ÉCHEC :", message, file=sys.stderr)
    sys.exit(1)


def touche(*noms):
    for nom in noms:
        subprocess.run(["xdotool", "key", nom], check=True)
        time.sleep(0.25)


def application():
    bureau = Atspi.get_desktop(0)
    for i in range(bureau.get_child_count()):
        app = bureau.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid_jeu:
            # Every question goes to the game: nothing is read from a cache.
            app.set_cache_mask(Atspi.Cache.NONE)
            return app
    return None


class Objet:
    """One accessible object as read at one moment, with its children."""

    def __init__(self, acc):
        # AT-SPI names a button "push button" on Debian 12 and "button" on
        # Debian 13: one name here.
        role = acc.get_role_name()
        self.role = "button" if role == "push button" else role
        self.nom = acc.get_name() or ""
        etats = acc.get_state_set()
        self.focus = etats.contains(Atspi.StateType.FOCUSED)
        self.focalisable = etats.contains(Atspi.StateType.FOCUSABLE)
        self.cadre = None
        if "Component" in acc.get_interfaces():
            # On the screen: the window's own coordinates, as the toolkit
            # gives them, add the window manager's frame to the sizes.
            e = acc.get_extents(Atspi.CoordType.SCREEN)
            self.cadre = (e.x, e.y, e.width, e.height)
        self.enfants = [Objet(c) for c in
                        (acc.get_child_at_index(i) for i in range(acc.get_child_count()))
                        if c is not None]

    def tous(self):
        yield self
        for e in self.enfants:
            yield from e.tous()

    def __str__(self):
        return "\n".join(self._lignes(0))

    def _lignes(self, retrait):
        marque = " [focus]" if self.focus else ""
        yield f"{'  ' * retrait}{self.role} « {self.nom} »{marque}"
        for e in self.enfants:
            yield from e._lignes(retrait + 1)


def fenetre():
    """The game's window as it stands, or None while it cannot be read."""
    app = application()
    if app is None:
        return None
    try:
        fenetres = [Objet(app.get_child_at_index(i)) for i in range(app.get_child_count())]
    except gi.repository.GLib.Error:
        return None
    fenetres = [f for f in fenetres if f.role == "frame" and f.nom == "Zentiro"]
    return fenetres[0] if fenetres else None


def attendre(condition, quoi, delai=20):
    fin = time.monotonic() + delai
    f = None
    while time.monotonic() < fin:
        f = fenetre()
        if f is not None and condition(f):
            return f
        time.sleep(0.2)
    echouer(f"{quoi} n'est pas venu en {delai} s ; l'arbre :\n{f}")


def boutons(f):
    return [o.nom for o in f.tous() if o.role == "button"]


def focalise(f):
    return [o for o in f.tous() if o.focus and o.role != "frame"]


def ecran(f, boutons_attendus):
    return boutons(f) == boutons_attendus


def sans_focus(f, nom_ecran):
    if focalise(f):
        echouer(f"{nom_ecran} : {focalise(f)[0].nom!r} a le focus avant Tab :\n{f}")


def tab_jusqua(nom, role="button", essais=8):
    """Presses Tab until the object named has the focus."""
    for _ in range(essais):
        touche("Tab")
        f = fenetre()
        pris = focalise(f) if f else []
        if pris and pris[0].nom == nom and pris[0].role == role:
            return f
    echouer(f"Tab n'amène pas le focus sur {role} « {nom} » :\n{f}")


def panneau_seul(f, nom_ecran):
    """The window shows one panel, the screen's, and nothing else."""
    if [e.role for e in f.enfants] != ["panel"]:
        echouer(f"{nom_ecran} : la fenêtre montre plus que l'écran :\n{f}")


TITRE = ["Jouer", "Classement", "Crédits", "Quitter le jeu"]

# The title screen: the picture, the name, the four buttons, and nothing of
# the other screens.
f = attendre(lambda f: ecran(f, TITRE), "l'écran titre")
panneau_seul(f, "titre")
noms = [(e.role, e.nom) for e in f.enfants[0].enfants]
if ("image", "Image de titre : une cible rouge dans un viseur") not in noms:
    echouer(f"titre : l'image n'a pas son nom :\n{f}")
sans_focus(f, "titre")
if not all(o.focalisable for o in f.tous() if o.role == "button"):
    echouer(f"titre : un bouton ne peut pas prendre le focus :\n{f}")
print(f"--- titre\n{f}")

# Tab goes from button to button, in order; Space on "Classement".
for nom in TITRE[:2]:
    tab_jusqua(nom, essais=1)
touche("space")
f = attendre(lambda f: boutons(f) == ["Retour"], "le classement")
panneau_seul(f, "classement")
sans_focus(f, "classement")
print(f"--- classement\n{f}")
tab_jusqua("Retour")
touche("space")
f = attendre(lambda f: ecran(f, TITRE), "l'écran titre après le classement")
sans_focus(f, "titre")

tab_jusqua("Crédits", essais=3)
touche("space")
f = attendre(lambda f: boutons(f) == ["Retour"], "les crédits")
panneau_seul(f, "crédits")
sans_focus(f, "crédits")
print(f"--- crédits\n{f}")
tab_jusqua("Retour", essais=1)
touche("space")
f = attendre(lambda f: ecran(f, TITRE), "l'écran titre après les crédits")

# The selection screen: Tab reaches the entry first, then "Valider";
# Return does nothing, in the entry or on the button.
tab_jusqua("Jouer", essais=1)
touche("space")
f = attendre(lambda f: ecran(f, ["Valider", "Retour"]), "l'écran de sélection")
panneau_seul(f, "sélection")
sans_focus(f, "sélection")
if not any(o.role == "text" and o.nom == "Nouveau pseudo" for o in f.tous()):
    echouer(f"sélection : pas d'entrée « Nouveau pseudo » :\n{f}")
print(f"--- sélection\n{f}")
tab_jusqua("Nouveau pseudo", role="text", essais=1)
subprocess.run(["xdotool", "type", "--delay", "30", "clavier"], check=True)
touche("Return")
tab_jusqua("Valider", essais=1)
touche("Return")
time.sleep(1)
f = fenetre()
if not ecran(f, ["Valider", "Retour"]):
    echouer(f"Return a fait quelque chose sur l'écran de sélection :\n{f}")
touche("space")

# The round: the play area and its target, the player's name, nothing else.
f = attendre(lambda f: any(o.nom == "Cible" for o in f.tous()), "la cible", delai=15)
if sorted(e.role for e in f.enfants) != ["canvas", "label"]:
    echouer(f"manche : la fenêtre montre autre chose que la zone de jeu :\n{f}")
zone = next(e for e in f.enfants if e.role == "canvas")
if zone.nom != "Zone de jeu":
    echouer(f"manche : la zone de jeu s'appelle « {zone.nom} »")
cible = next(o for o in zone.enfants if o.nom == "Cible")
# The target's square, 100 pixels and its outline, inside the window.
x, y, l, h = cible.cadre
fx, fy, fl, fh = f.cadre
if not (cible.role == "image" and 100 <= l == h <= 104 and fx <= x and x + l <= fx + fl + 1
        and fy <= y and y + h <= fy + fh + 1):
    echouer(f"manche : la cible est {cible.role} en {cible.cadre}, la fenêtre en {f.cadre}")
print(f"--- manche\n{f}")

# The results, then the click path and back, then the menu.
RESULTATS = ["Rejouer", "Détails", "Menu"]
f = attendre(lambda f: ecran(f, RESULTATS), "les résultats", delai=25)
panneau_seul(f, "résultats")
sans_focus(f, "résultats")
textes = [o.nom for o in f.tous() if o.role == "label"]
for attendu in ("Cibles touchées : 0", "Cibles ratées : 0"):
    if attendu not in textes:
        echouer(f"résultats : « {attendu} » absent :\n{f}")
print(f"--- résultats\n{f}")
tab_jusqua("Détails", essais=2)
touche("space")
f = attendre(lambda f: boutons(f) == ["Retour"], "les détails")
panneau_seul(f, "détails")
sans_focus(f, "détails")
print(f"--- détails\n{f}")
tab_jusqua("Retour", essais=1)
touche("space")
f = attendre(lambda f: ecran(f, RESULTATS), "les résultats après les détails")
tab_jusqua("Menu", essais=3)
touche("space")
f = attendre(lambda f: ecran(f, TITRE), "l'écran titre après la manche")
sans_focus(f, "titre")

# The round played with the keyboard is the player's.
with sqlite3.connect(f"file:{base}?mode=ro", uri=True) as db:
    ligne = db.execute('SELECT "CiblesTouchées", "ClicsRatés" FROM players'
                       " WHERE Pseudo = 'clavier'").fetchone()
if ligne is None or tuple(ligne) != (0, 0):
    echouer(f"la manche de « clavier » n'est pas enregistrée : {ligne}")
print("partie au clavier : ok")
