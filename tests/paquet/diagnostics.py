#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages' DIAGNOSTICS list exactly the lines the programs print,
# as their code writes them:
# - every message the code starts with a fixed text (the launcher's "echec"
#   calls and usage line, the game's signaler and store-failure calls, its
#   display line) opens one of the page's entries;
# - every fixed part of every entry is made of the code's own strings, so an
#   entry for a line that no program prints any more is caught.
# Usage: diagnostics.py SOURCE_DIR PAGE...
import re
import shlex
import sys
from pathlib import Path

source = Path(sys.argv[1])
pages = sys.argv[2:]
fautes = []

DOSSIERS_DU_JEU = ["app", "audio", "menus", "results", "round", "selection", "store", "systeme", "ui"]
LITTERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def sans_blancs(texte):
    return re.sub(r"\s+", "", texte)


# The launcher: each "echec" text, cut at its variables, and its usage line.
lanceur = (source / "paquet" / "zentiro.in").read_text(encoding="utf-8")
morceaux_lanceur = []
tetes = set()
for texte in re.findall(r'\bechec "([^"]*)"', lanceur):
    morceaux = re.split(r"\$\{[^}]*\}|\$[A-Za-z_][A-Za-z_0-9]*", texte)
    morceaux_lanceur += morceaux
    tetes.add("Zentiro : " + morceaux[0])
for texte in re.findall(r'echo "(usage : [^"]*)"', lanceur):
    morceaux_lanceur.append(texte)
    tetes.add(texte)

# The game: every string of its sources (comments left out), and the fixed
# starts of the lines it prints.
litteraux = set(m for m in morceaux_lanceur if m.strip())
for dossier in DOSSIERS_DU_JEU:
    for fichier in sorted((source / dossier).glob("*.[ch]*")):
        code = fichier.read_text(encoding="utf-8")
        code = re.sub(r"//[^\n]*", "", code)
        litteraux.update(m for m in LITTERAL.findall(code) if m.strip())
        for m in re.finditer(r'\bsignaler\(\s*(?:std::string\()?"((?:[^"\\]|\\.)*)"', code):
            tetes.add("Zentiro : " + m.group(1))
        for m in re.finditer(r'\bsignaler_panne\([^;"]*?,\s*"((?:[^"\\]|\\.)*)"', code):
            tetes.add("Zentiro : " + m.group(1))
        for m in re.finditer(r'\bErreurClassement\(\s*"((?:[^"\\]|\\.)*)"', code):
            tetes.add("Zentiro : " + m.group(1))
        for m in re.finditer(r"\bsans_panne\(", code):
            # The text before the reason is the argument after the step.
            profondeur, i, virgule = 1, m.end(), None
            while profondeur and i < len(code):
                c = code[i]
                if c == '"':
                    i = LITTERAL.match(code, i).end() - 1
                elif c in "([{":
                    profondeur += 1
                elif c in ")]}":
                    profondeur -= 1
                elif c == "," and profondeur == 1 and virgule is None:
                    virgule = i
                i += 1
            if virgule is not None:
                avant = LITTERAL.match(code[virgule + 1:i].strip())
                if avant:
                    tetes.add("Zentiro : " + avant.group(1))
        for m in re.finditer(r'"Zentiro : ((?:[^"\\]|\\.)+)"', code):
            tetes.add("Zentiro : " + m.group(1))
if len(tetes) < 15:
    fautes.append(f"trop peu de messages trouvés dans le code : {sorted(tetes)}")
pieces = sorted({sans_blancs(l) for l in litteraux if sans_blancs(l)}, key=len, reverse=True)


def fait_du_code(texte):
    """Whether TEXT, blanks aside, is a run of the code's own strings."""
    cible = sans_blancs(texte)
    atteint = [False] * (len(cible) + 1)
    atteint[0] = True
    for i in range(len(cible)):
        if atteint[i]:
            for p in pieces:
                if cible.startswith(p, i):
                    atteint[i + len(p)] = True
    return atteint[len(cible)]


def texte_roff(t):
    return t.replace("\\-", "-").replace("\\(dq", '"').replace("\\%", "").replace("\\&", "")


for page in pages:
    lignes = Path(page).read_text(encoding="utf-8").splitlines()
    debut = lignes.index(".SH DIAGNOSTICS")
    fin = next(i for i in range(debut + 1, len(lignes)) if lignes[i].startswith(".SH "))
    entrees = []
    for i in range(debut, fin - 1):
        if lignes[i] != ".TP":
            continue
        ligne = lignes[i + 1]
        if ligne.startswith(".BI "):
            args = [texte_roff(a) for a in shlex.split(ligne[4:])]
        elif ligne.startswith(".B "):
            args = [texte_roff(ligne[3:])]
        else:
            continue
        if args[0].startswith(("Zentiro : ", "usage : ")):
            # Bold and italic alternate: the bold parts are fixed, the
            # italic ones stand for what varies.
            entrees.append((args[0], args[0::2]))
    if len(entrees) < 15:
        fautes.append(f"{page} : trop peu d'entrées dans DIAGNOSTICS ({len(entrees)})")
    for tete, fixes in entrees:
        for fixe in fixes:
            if not fait_du_code(fixe):
                fautes.append(f"{page} : « {tete.strip()} » : « {fixe.strip()} » n'est écrit par aucun programme")
    ouvertures = [sans_blancs(t) for t, _ in entrees]
    for tete in sorted(tetes):
        if not any(o.startswith(sans_blancs(tete)) for o in ouvertures):
            fautes.append(f"{page} : n'explique pas « {tete.strip()} »")

for faute in fautes:
    print("ÉCHEC :", faute, file=sys.stderr)
sys.exit(1 if fautes else 0)
