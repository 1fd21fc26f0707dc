#pragma once
// The leaderboard store: one SQLite file, one connection shared by the UI
// thread and the timer thread, and the fixed statements the game runs.
#include "store/valeur.h"

#include <array>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

// Raised when the store cannot be opened or a statement fails; the text
// names the file and SQLite's reason.
struct ErreurClassement : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The connection. Opening creates the table `players` when it is missing
// (a fresh machine has no scores yet) but never replaces or repairs a file.
class Classement {
public:
    Classement() = default;
    ~Classement();
    Classement(const Classement&) = delete;
    Classement& operator=(const Classement&) = delete;

    // Opens (or creates) the database file; throws ErreurClassement.
    void ouvrir(const std::string& chemin);
    void fermer();

private:
    // The cursor runs the statements on the handle; tests reach it through
    // their own accessor.
    friend class Curseur;
    friend struct AccesClassement;

    sqlite3* db_ = nullptr;
    std::string chemin_;
};

// One leaderboard row, in the column order of the ranking query.
using LigneClassement = std::array<Valeur, 5>;

// The one cursor of the connection. Every step (a statement, the reading of
// its rows and, for a write, its commit) runs under one lock, so statements
// of the UI thread and of the timer thread never interleave.
class Curseur {
public:
    explicit Curseur(Classement& c) : c_(c) {}

    // "SELECT Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score FROM players ORDER BY Score DESC"
    std::vector<LigneClassement> requete_classement();
    // "SELECT Pseudo FROM players ORDER BY Pseudo"
    std::vector<std::string> requete_liste_noms();
    // "SELECT Pseudo FROM players"
    std::vector<std::string> requete_tous_les_noms();
    // "SELECT Score FROM players WHERE Pseudo = ?" : every row's Score
    std::vector<Valeur> requete_scores(const std::string& pseudo);
    // The same statement, first row only (the record step).
    std::optional<Valeur> requete_score(const std::string& pseudo);
    // Record insert and record update, each committed at once.
    void insertion_record(const std::string& pseudo, long long hit, long long miss,
                          double hps, double score);
    void mise_a_jour_record(long long hit, long long miss, double hps, double score,
                            const std::string& pseudo);

private:
    Classement& c_;
    std::mutex verrou_;
};

// The process-wide connection and its cursor, opened by start-up.
extern Classement classement;
extern Curseur cursor;
