// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Looks at a database file through a connection of its own, as another
// program would, so what it sees is what was committed.
#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using Lignes = std::vector<std::vector<std::string>>;

// Runs every statement of `requete` in turn, binding `parametres` as text
// to each statement that has parameters, and returns the rows of them all,
// each value in SQLite's own text form ("NULL" for a null).
inline Lignes sql_brut(const std::string& fichier, const std::string& requete,
                       const std::vector<std::string>& parametres = {}) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(fichier.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("ouverture de " + fichier);
    }
    sqlite3_busy_timeout(db, 5000);
    Lignes lignes;
    const char* reste = requete.c_str();
    std::string erreur;
    while (erreur.empty() && *reste) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, reste, -1, &st, &reste) != SQLITE_OK) {
            erreur = sqlite3_errmsg(db);
            break;
        }
        if (!st) continue;  // only white space or a comment was left
        for (int i = 0; i < sqlite3_bind_parameter_count(st) && i < int(parametres.size()); ++i)
            sqlite3_bind_text(st, i + 1, parametres[i].c_str(), -1, SQLITE_TRANSIENT);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            lignes.emplace_back();
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                lignes.back().push_back(v ? v : "NULL");
            }
        }
        if (rc != SQLITE_DONE) erreur = sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    if (!erreur.empty()) throw std::runtime_error(requete + " : " + erreur);
    return lignes;
}

// A real as SQLite writes it, read whatever the locale.
inline double reel(const std::string& s) {
    double x = 0;
    if (std::from_chars(s.data(), s.data() + s.size(), x).ec != std::errc())
        throw std::runtime_error("pas un réel : " + s);
    return x;
}

// Another program holding a file's write lock for a moment: taken when this
// is made (`debut`: "BEGIN IMMEDIATE" or "BEGIN EXCLUSIVE"), given back
// `duree` later by a thread of its own, which the end of this waits for.
class VerrouPassager {
public:
    VerrouPassager(const std::string& fichier, const char* debut, std::chrono::milliseconds duree) {
        if (sqlite3_open(fichier.c_str(), &db_) != SQLITE_OK ||
            sqlite3_exec(db_, debut, nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            throw std::runtime_error("verrou de " + fichier);
        }
        fin_ = std::thread([this, duree] {
            std::this_thread::sleep_for(duree);
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        });
    }
    ~VerrouPassager() {
        fin_.join();
        sqlite3_close(db_);
    }
    VerrouPassager(const VerrouPassager&) = delete;
    VerrouPassager& operator=(const VerrouPassager&) = delete;

private:
    sqlite3* db_ = nullptr;
    std::thread fin_;
};
