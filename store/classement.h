// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The leaderboard store: one connection shared by the UI thread and the timer
// thread, and the fixed statements the game runs. The connection reaches
// either a SQLite file or a PostgreSQL server (store/fichier.h,
// store/serveur.h); nothing above this header knows which.
#include "store/valeur.h"
#include "systeme/rappel.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

struct sqlite3_stmt;
class Moteur;
struct PartieHistorique;

// Raised when the store cannot be opened or a statement fails; the text
// names the file (or the server) and the engine's reason.
struct ErreurClassement : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A write whose request reached the store but whose answer did not come:
// it may have been stored or not, and the next reading of the board tells.
struct IssueInconnue : ErreurClassement {
    using ErreurClassement::ErreurClassement;
};

// The connection. Opening creates the table `players` when it is missing
// (a fresh machine has no scores yet) but never replaces or repairs a file
// or a table.
class Classement {
public:
    Classement();
    ~Classement();
    Classement(const Classement&) = delete;
    Classement& operator=(const Classement&) = delete;

    // Opens (or creates) the database file; throws ErreurClassement.
    void ouvrir(const std::string& chemin);
    // Connects to a PostgreSQL server by a libpq connection string (URI or
    // key=value), within the same allowance as any step; throws
    // ErreurClassement, whose text never holds a password.
    void ouvrir_serveur(const std::string& connexion);
    // The same for a program that only reads ("Mes progrès"): it creates
    // no table or function where they are missing, and says so.
    void ouvrir_serveur_en_lecture(const std::string& connexion);
    // The server when `connexion` is set and not empty, else the file.
    void ouvrir_selon(const char* connexion, const std::string& chemin);
    void fermer();
    // The leaderboard file's path when the store is a file, empty when it
    // is a server: the file's history lies beside it.
    const std::string& chemin_fichier() const { return chemin_fichier_; }

private:
    // The cursor runs the statements on the engine; tests reach it through
    // their own accessor.
    friend class Curseur;
    friend struct AccesClassement;

    void ouvrir_moteur(std::unique_ptr<Moteur> (*fabrique)(const std::string&),
                       const std::string& cible);

    std::unique_ptr<Moteur> moteur_;
    // What the error texts name: the file's path or the server's place.
    std::string nom_;
    std::string chemin_fichier_;
};

// One leaderboard row, in the column order of the ranking query.
using LigneClassement = std::array<Valeur, 5>;

// The row a query is on, each of its values read from SQLite once. Texts
// point into SQLite's own memory: they live until the next row.
class LigneLue {
public:
    enum Genre : unsigned char { Nul, Entier, Reel, Texte };
    static constexpr int colonnes_max = 5;

    // Reads the first `colonnes` values of the statement's current row.
    void lire(sqlite3_stmt* st, int colonnes);
    // The same from row `ligne` of a server's answer in binary form.
    void lire(const struct pg_result* res, int ligne, int colonnes);

    Genre genre(int col) const { return genres_[col]; }
    long long entier(int col) const { return nombres_[col].entier; }
    double reel(int col) const { return nombres_[col].reel; }
    std::string_view texte(int col) const { return textes_[col]; }
    Valeur valeur(int col) const;

private:
    Genre genres_[colonnes_max] = {};
    union Nombre {
        long long entier;
        double reel;
    } nombres_[colonnes_max] = {};
    std::string_view textes_[colonnes_max];
};

// The one cursor of the connection. Every step (a statement, the reading of
// its rows and, for a write, its commit) runs under one lock, so statements
// of the UI thread and of the timer thread never interleave.
//
// A step waits at most attente_verrou in all: for the other thread's step to
// end, then for another program that holds the file, or for the server
// (connecting included). Once the window is closed it no longer waits for
// the file or the server.
class Curseur {
public:
    static constexpr std::chrono::milliseconds attente_verrou{5000};

    explicit Curseur(Classement& c) : c_(c) {}

    // "SELECT Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score FROM players ORDER BY Score DESC"
    std::vector<LigneClassement> requete_classement();
    // The same, each row handed over in place as it is read.
    void parcourir_classement(Rappel<void(const LigneLue&)> ligne);
    // "SELECT Pseudo FROM players ORDER BY Pseudo"
    std::vector<std::string> requete_liste_noms();
    void parcourir_liste_noms(Rappel<void(std::string_view)> nom);
    // "SELECT Pseudo FROM players"
    std::vector<std::string> requete_tous_les_noms();
    // "SELECT Score FROM players WHERE Pseudo = ?" : every row's Score
    std::vector<Valeur> requete_scores(const std::string& pseudo);
    // The same statement, first row only.
    std::optional<Valeur> requete_score(const std::string& pseudo);
    // Record insert and record update, each committed at once. They return
    // the number of rows written.
    int insertion_record(const std::string& pseudo, long long hit, long long miss, double hps,
                         double score);
    int mise_a_jour_record(long long hit, long long miss, double hps, double score,
                           const std::string& pseudo);

    // The record step in one call where the engine has one (the server's
    // function); empty otherwise. Throws IssueInconnue when the call went
    // out and its answer did not come back.
    // `chronologie`, the round's timing, goes with the call to a server,
    // which keeps it in its history.
    std::optional<bool> record_en_un_appel(const std::string& pseudo, long long hit,
                                           long long miss, double hps, double score,
                                           std::string_view chronologie = {});
    // One name's rounds from the server's history, through the owner's
    // function (the players' role may not read the table); false when the
    // store is a file, whose history is a file of its own.
    bool parties(const std::string& pseudo, Rappel<void(const PartieHistorique&)> partie);

    // The statements of the record step inside one write transaction.
    class Transaction {
    public:
        std::optional<Valeur> requete_score(const std::string& pseudo);
        int insertion_record(const std::string& pseudo, long long hit, long long miss,
                             double hps, double score);
        int mise_a_jour_record(long long hit, long long miss, double hps, double score,
                               const std::string& pseudo);
        // Gives up the step: nothing is written, and ErreurClassement
        // carries the file's name and the reason.
        [[noreturn]] void echec(const std::string& raison) const;

    private:
        friend class Curseur;
        explicit Transaction(Curseur& c) : c_(c) {}
        Curseur& c_;
    };
    // One step: a write transaction begun so that no other writer can get
    // in ("BEGIN IMMEDIATE" on the file, a table lock on the server), then
    // whatever `travail` runs, then "COMMIT". Another program can then
    // change nothing between a read and the write that follows it. If `travail` throws, or the commit fails,
    // the transaction is rolled back and the error goes on.
    void transaction(Rappel<void(Transaction&)> travail);

private:
    class Etape;

    // The lock of the steps, whose wait can end at a given time. Made of a
    // mutex and a condition rather than std::timed_mutex: ThreadSanitizer
    // sees through these, not through the call a timed mutex makes.
    class Verrou {
    public:
        bool prendre_avant(std::chrono::steady_clock::time_point echeance);
        void rendre();

    private:
        std::mutex m_;
        std::condition_variable libre_;
        bool pris_ = false;
    };

    Classement& c_;
    Verrou verrou_;
};

// The process-wide connection and its cursor, opened by start-up.
extern Classement classement;
extern Curseur cursor;
