// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/verdicts.h"

#include <sqlite3.h>

namespace {

constexpr const char* debut = "BEGIN IMMEDIATE";
constexpr const char* fin = "COMMIT";
constexpr const char* ajout_verdict = "INSERT INTO verdicts(Numero, Plausible, Raison) VALUES(?,?,?)";

} // namespace

void ajouter_avec_verdict(HistoriqueFichier& h, const PartieHistorique& p, bool plausible,
                          const std::string& raison) {
    // IMMEDIATE takes the write lock at once, within the usual wait, so
    // that the two rows never wait for each other.
    h.executer(debut);
    try {
        h.ajouter(p);
        {
            const HistoriqueFichier::Gardee g = h.instruction(ajout_verdict);
            sqlite3_stmt* st = g.get();
            sqlite3_bind_int64(st, 1, sqlite3_last_insert_rowid(h.db()));
            sqlite3_bind_int(st, 2, plausible ? 1 : 0);
            sqlite3_bind_text(st, 3, raison.data(), static_cast<int>(raison.size()), SQLITE_STATIC);
            if (sqlite3_step(st) != SQLITE_DONE)
                throw ErreurClassement(h.chemin() + " : " + sqlite3_errmsg(h.db()));
        }
        h.executer(fin);
    } catch (...) {
        sqlite3_exec(h.db(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}
