// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The room's board: a session's top ten and its last rounds, shown on a
// projector while a class plays. What it reads and how it ranks lives here,
// in plain functions; the window (progres/fenetre_salle.h) only draws it.
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

// One round of the session, as the board needs it.
struct PartieSalle {
    long long numero = 0;
    // UTC, "2026-12-19T16:30:12.345Z".
    std::string moment;
    std::string pseudo;
    long long touchees = 0;
    long long ratees = 0;
    double hps = 0;
    double score = 0;
    // Struck from the board by the organiser (server only).
    bool rayee = false;
    // 1 plausible, 0 flagged, -1 never judged (a round of an earlier version).
    int plausible = -1;
    std::string raison;
};

struct TableauSalle {
    // Each name's best round of the session, not struck, by score, the
    // earlier round first on a tie: the organiser's seance, cut at ten.
    std::vector<PartieSalle> meilleures;
    // The session's last rounds, newest first, struck ones included.
    std::vector<PartieSalle> dernieres;
    // The newest round's number, 0 when the session has none.
    long long derniere = 0;
};

TableauSalle classer_salle(const std::vector<PartieSalle>& parties, std::size_t n_meilleures = 10,
                           std::size_t n_dernieres = 5);

// The start of a session as an organiser types it, as the organiser's
// script takes it: "2026-12-19 14:00", "2026-12-19", "14:00" (today),
// "aujourd'hui" or "hier" (at midnight), in local time; empty is today.
// Returns it in the history's UTC form, or nothing when unreadable.
std::optional<std::string> debut_de_seance(const std::string& saisie);

// The session's rounds from the history file opened read-only (its
// `parties` and `verdicts` tables), oldest first. Throws ErreurClassement.
std::vector<PartieSalle> lire_salle_fichier(sqlite3* db, const std::string& depuis);
// A number that changes each time another program commits to the file
// (SQLite's data_version): cheap enough to ask five times a second, and,
// unlike the files' dates, it changes only once the commit is visible.
long long version_fichier(sqlite3* db);

// The same from a server, through the owner's function parties_depuis,
// on a connection of its own that listens for the rounds the server
// announces (channel zentiro_parties). A thread of its own connects, reads
// the whole session, then waits for an announcement and reads again; a lost
// link is retried every half second, each attempt bounded by the usual 5 s.
// `tableau` and `etat` are called on that thread: the caller passes them on
// to its own. The destructor ends every wait at once and joins the thread.
class EcouteSalle {
public:
    EcouteSalle(std::string connexion, std::string depuis,
                std::function<void(std::vector<PartieSalle>)> tableau,
                std::function<void(std::string)> etat);
    ~EcouteSalle();
    EcouteSalle(const EcouteSalle&) = delete;
    EcouteSalle& operator=(const EcouteSalle&) = delete;

private:
    void boucle();
    std::string connexion_;
    std::string depuis_;
    std::function<void(std::vector<PartieSalle>)> tableau_;
    std::function<void(std::string)> etat_;
    int reveil_ = -1;
    std::atomic<bool> fin_{false};
    std::thread fil_;
};
