# SPDX-License-Identifier: GPL-3.0-or-later
# Seeds a history file for the test of "Mes progrès": first the damaged rows
# a player might leave by hand (numbers 1 to 5) and one round of "léo" with
# no press at all (6), then ROUNDS rounds of "zoé" over several days, scores
# rising, each with a timing the game could have written.
# Usage: progres_seme.py HISTORY_SQL FILE ROUNDS
import math
import random
import sqlite3
import sys

random.seed(7)
db = sqlite3.connect(sys.argv[2])
db.executescript(open(sys.argv[1], encoding="utf-8").read())
ajout = ('INSERT INTO parties(Moment, Pseudo, "CiblesTouchées", "ClicsRatés", CiblesParSec, '
         'Score, Record, Chronologie) VALUES(?,?,?,?,?,?,?,?)')
# Damaged by hand: a score that is not a number, a moment that is not one,
# a timing cut short, one out of order, and one with more presses than the
# round counted.
db.execute(ajout, ("2026-12-01T10:00:00.000Z", "zoé", 3, 0, 0.3, "beaucoup", 0, "c 0 1 1 101 101\n"))
db.execute(ajout, ("hier", "zoé", 3, 0, 0.3, 0.9, 0, "c 0 1 1 101 101\n"))
db.execute(ajout, ("2026-12-01T10:01:00.000Z", "zoé", 1, 0, 0.1, 0.1, 0, "c 0 1 1 101 101\nt 40 5"))
db.execute(ajout, ("2026-12-01T10:02:00.000Z", "zoé", 1, 0, 0.1, 0.1, 0,
                   "c 0 1 1 101 101\nt 40 50 50\nc 30 1 1 101 101\n"))
db.execute(ajout, ("2026-12-01T10:03:00.000Z", "zoé", 0, 1, 0.0, -0.0, 0,
                   "c 0 1 1 101 101\nr 40 500 500\nr 50 500 500\n"))
db.execute(ajout, ("2026-12-02T10:00:00.000Z", "léo", 0, 0, 0.0, 0.0, 0, "c 0 1 1 101 101\n"))
meilleur = None
for i in range(int(sys.argv[3])):
    touchees = 5 + i
    x, y = random.randint(0, 1180), random.randint(0, 620)
    lignes, t, ratees = [f"c 0 {x} {y} {x + 100} {y + 100}"], 0, 0
    for k in range(touchees):
        t += 9000 // touchees
        if k % 4 == 3:
            lignes.append(f"r {t} {(x + 600) % 1280} {(y + 300) % 720}")
            ratees += 1
            t += 10
        lignes.append(f"t {t} {x + 50 + k % 7} {y + 50 - k % 5}")
        x, y = random.randint(0, 1180), random.randint(0, 620)
        lignes.append(f"c {t} {x} {y} {x + 100} {y + 100}")
    hps = touchees / 10
    score = round((touchees - math.sqrt(ratees)) * hps, 2)
    record = meilleur is not None and score > meilleur
    meilleur = score if meilleur is None else max(meilleur, score)
    moment = f"2026-12-{10 + i // 5:02d}T{9 + i % 5:02d}:00:00.000Z"
    db.execute(ajout, (moment, "zoé", touchees, ratees, hps, score, int(record),
                       "\n".join(lignes) + "\n"))
db.commit()
