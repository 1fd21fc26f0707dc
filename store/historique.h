// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history of finished rounds on the player's machine: a SQLite file of
// its own beside the leaderboard's (HistoriqueDesParties.db), one table
// `parties` (scripts/assets/historique.sql). The leaderboard's file is never
// touched here, so it keeps exactly its one table.
#include "store/classement.h"

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One round as the history keeps it.
struct PartieHistorique {
    long long numero = 0;
    // UTC, "2026-12-19T16:30:12.345Z".
    std::string moment;
    std::string pseudo;
    long long touchees = 0;
    long long ratees = 0;
    double hps = 0;
    double score = 0;
    bool record = false;
    // The timing's text form (systeme/chronologie.h); empty when none came
    // with the round.
    std::string chronologie;
    // Set on reading when a column does not hold what it should (a row
    // edited by hand): the row is then reported and left aside.
    std::string defaut;
};

// The name of the file, put beside the leaderboard's.
inline constexpr char nom_fichier_historique[] = "HistoriqueDesParties.db";

// The path of the history beside a leaderboard file's path.
std::string chemin_historique(const std::string& chemin_classement);

// Now, in the history's form of a moment.
std::string moment_utc(std::chrono::system_clock::time_point t = std::chrono::system_clock::now());

class HistoriqueFichier {
public:
    // For the game: opens the file, creating it and its table when missing;
    // for a reader (lecture_seule): opens it as it is, or fails. Throws
    // ErreurClassement naming the file.
    HistoriqueFichier(const std::string& chemin, bool lecture_seule);
    ~HistoriqueFichier();
    HistoriqueFichier(const HistoriqueFichier&) = delete;
    HistoriqueFichier& operator=(const HistoriqueFichier&) = delete;

    // Appends one round, committed before returning; all of it or nothing.
    void ajouter(const PartieHistorique& p);
    // The names that have rounds, in byte order (as the name list).
    void noms(Rappel<void(std::string_view)> nom);
    // One name's rounds, oldest first; without their timing unless asked
    // (a name's thousands of rounds are drawn from their figures alone).
    void parties(const std::string& pseudo, Rappel<void(const PartieHistorique&)> partie,
                 bool avec_chronologie = true);
    // One round's timing, by its number; empty when there is no such round.
    std::string chronologie(long long numero);
    // For the game: folds the write-ahead log back into the file once it
    // has grown past SQLite's usual threshold. The game's connection never
    // does it on its own at a commit, where a round's row would wait for
    // the disk; it calls this when nobody waits.
    void ranger();

    const std::string& chemin() const { return chemin_; }
    sqlite3* db() const { return db_; }

    // One of this connection's statements, prepared at its first use and
    // kept: parsing a round's two inserts cost about as much as writing
    // them. Made ready for its next use when the guard ends.
    class Gardee {
    public:
        explicit Gardee(sqlite3_stmt* st) : st_(st) {}
        ~Gardee();
        Gardee(const Gardee&) = delete;
        Gardee& operator=(const Gardee&) = delete;
        sqlite3_stmt* get() const { return st_; }

    private:
        sqlite3_stmt* st_;
    };
    // `sql` must outlive the connection (a literal): it is the cache's key.
    // Throws ErreurClassement naming the file.
    Gardee instruction(const char* sql);
    // Runs a kept statement that returns no row (BEGIN, COMMIT).
    void executer(const char* sql);

private:
    static int attendre(void* moi, int essais);
    static int journal_grandi(void* moi, sqlite3*, const char*, int pages);
    [[noreturn]] void echec() const;

    sqlite3* db_ = nullptr;
    std::string chemin_;
    std::chrono::steady_clock::time_point echeance_{};
    int pages_journal_ = 0;
    std::vector<std::pair<const char*, sqlite3_stmt*>> gardees_;
};
