// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where "Mes progrès" reads the rounds: the history file in the player's
// folder, or the shared server the same setting names as for the game. It
// only reads: the file is opened read-only, the server through the
// players' role's reading functions.
#include "store/historique.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class SourceProgres {
public:
    virtual ~SourceProgres() = default;
    // Both throw ErreurClassement with a one-line reason.
    virtual std::vector<std::string> noms() = 0;
    // The rounds' figures; their timing may be left out (the file's list
    // leaves it out) and read one round at a time by chronologie().
    virtual std::vector<PartieHistorique> parties(const std::string& pseudo) = 0;
    virtual std::string chronologie(const PartieHistorique& p) { return p.chronologie; }
    // What the window names as its source: a path, or the server's place.
    std::string nom;
};

// The player's folder as the game's launcher makes it: $XDG_DATA_HOME/zentiro
// when that is an absolute path, else ~/.local/share/zentiro.
std::string dossier_du_joueur();

// The shared leaderboard's connection string as the launcher finds it:
// ZENTIRO_CLASSEMENT when set (empty means the file), else the first line
// that is neither blank nor a comment of ~/.config/zentiro/classement, else
// of /etc/zentiro/classement. Empty: the player's file.
std::string reglage_classement();

// The server when `connexion` is not empty, else the history beside the
// leaderboard in `dossier`. Opening reads nothing yet, and never fails: a
// source that cannot be read says so at its first reading.
std::unique_ptr<SourceProgres> source_selon(const std::string& connexion, const std::string& dossier);
