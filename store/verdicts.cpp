// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/verdicts.h"

#include <sqlite3.h>

namespace {

void executer(HistoriqueFichier& h, const char* sql) {
    if (sqlite3_exec(h.db(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw ErreurClassement(h.chemin() + " : " + sqlite3_errmsg(h.db()));
}

} // namespace

void ajouter_avec_verdict(HistoriqueFichier& h, const PartieHistorique& p, bool plausible,
                          const std::string& raison) {
    // IMMEDIATE takes the write lock at once, within the usual wait, so
    // that the two rows never wait for each other.
    executer(h, "BEGIN IMMEDIATE");
    try {
        h.ajouter(p);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h.db(), "INSERT INTO verdicts(Numero, Plausible, Raison) VALUES(?,?,?)",
                               -1, &st, nullptr) != SQLITE_OK)
            throw ErreurClassement(h.chemin() + " : " + sqlite3_errmsg(h.db()));
        sqlite3_bind_int64(st, 1, sqlite3_last_insert_rowid(h.db()));
        sqlite3_bind_int(st, 2, plausible ? 1 : 0);
        sqlite3_bind_text(st, 3, raison.data(), static_cast<int>(raison.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) throw ErreurClassement(h.chemin() + " : " + sqlite3_errmsg(h.db()));
        executer(h, "COMMIT");
    } catch (...) {
        sqlite3_exec(h.db(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}
