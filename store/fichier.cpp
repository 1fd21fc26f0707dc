// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/fichier.h"

#include "store/requetes.h"
#include "systeme/fermeture.h"

#include <sqlite3.h>

#include <algorithm>

// A fresh machine has no file yet; the game starts with an empty table. The
// text is scripts/assets/classement.sql, embedded by the build
// ("CREATE TABLE IF NOT EXISTS players ..."), so a player's existing table is
// never altered.
extern const char* const creation_table;

namespace {

// SQLite's reason, in the player's words where SQLite's own would mislead.
std::string raison(sqlite3* db) {
    if (!db) return "mémoire épuisée";
    // The file the game opened was deleted or renamed over by another
    // program: SQLite then refuses to write into the orphaned file and only
    // says "readonly", which sends the player looking at permissions.
    if (sqlite3_extended_errcode(db) == SQLITE_READONLY_DBMOVED)
        return "le fichier a été supprimé ou remplacé pendant que le jeu tournait";
    return sqlite3_errmsg(db);
}

[[noreturn]] void echec(const std::string& chemin, sqlite3* db) {
    throw ErreurClassement(chemin + " : " + raison(db));
}

// One prepared statement, finalized whatever happens; finalizing also ends
// a statement left half-read, so no read lock outlives its step.
class Requete {
public:
    Requete(sqlite3* db, const std::string& chemin, const char* texte)
        : db_(db), chemin_(chemin) {
        if (sqlite3_prepare_v2(db, texte, -1, &st_, nullptr) != SQLITE_OK)
            echec(chemin_, db_);
    }
    ~Requete() { sqlite3_finalize(st_); }
    Requete(const Requete&) = delete;
    Requete& operator=(const Requete&) = delete;

    Requete& texte(int i, const std::string& s) {
        // The string outlives the statement's run, so SQLite need not copy it.
        verifie(sqlite3_bind_text(st_, i, s.data(), static_cast<int>(s.size()), SQLITE_STATIC));
        return *this;
    }
    Requete& entier(int i, long long n) {
        verifie(sqlite3_bind_int64(st_, i, n));
        return *this;
    }
    Requete& reel(int i, double x) {
        verifie(sqlite3_bind_double(st_, i, x));
        return *this;
    }

    // Next row: true while there is one. In autocommit mode the step that
    // ends a write also commits it; when it fails SQLite rolls the whole
    // statement back, so a failed write leaves nothing behind.
    bool ligne() {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        echec(chemin_, db_);
    }
    // Runs a write to its end; returns the number of rows it wrote.
    int executer() {
        while (ligne()) {
        }
        return sqlite3_changes(db_);
    }

    // A column as text, whatever its kind: SQLite writes numbers out, NULL
    // is the empty text. Valid until the next row.
    std::string_view chaine(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
        return p ? std::string_view(p, std::size_t(sqlite3_column_bytes(st_, col)))
                 : std::string_view();
    }
    const LigneLue& lue(int colonnes) {
        lue_.lire(st_, colonnes);
        return lue_;
    }

private:
    void verifie(int rc) {
        if (rc != SQLITE_OK)
            echec(chemin_, db_);
    }

    sqlite3* db_;
    const std::string& chemin_;
    sqlite3_stmt* st_ = nullptr;
    LigneLue lue_;
};

} // namespace

MoteurFichier::MoteurFichier(const std::string& chemin) : chemin_(chemin) {
    nom = chemin;
    sqlite3* db = nullptr;
    // FULLMUTEX: the connection itself stays sound whichever thread uses it;
    // the cursor's lock then keeps whole steps apart.
    const int rc = sqlite3_open_v2(
        chemin.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
        nullptr);
    if (rc != SQLITE_OK) {
        const std::string raison = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        throw ErreurClassement(chemin + " : " + raison);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, &MoteurFichier::attendre, this);
    // Opening reads nothing; this first statement is where a file that is
    // not a database is found out. SQLite refuses it before writing a byte.
    // It may wait for another program like any step.
    echeance = std::chrono::steady_clock::now() + Curseur::attente_verrou;
    if (sqlite3_exec(db, creation_table, nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string raison = sqlite3_errmsg(db);
        sqlite3_close_v2(db);
        throw ErreurClassement(chemin + " : " + raison);
    }
    db_ = db;
}

MoteurFichier::~MoteurFichier() { sqlite3_close_v2(db_); }

// Called by SQLite while another program holds the file. A second program
// (or a second copy of the game) holding it for a moment should not make a
// step fail, so this waits, in short sleeps so that a freed file is taken
// soon, until the step's allowance is spent. Once the window is closed the
// sleep ends at once and the step gives up: a closing game waits for no one.
int MoteurFichier::attendre(void* moi, int essais) {
    using namespace std::chrono;
    const auto reste = static_cast<MoteurFichier*>(moi)->echeance - steady_clock::now();
    if (reste <= steady_clock::duration::zero())
        return 0;
    constexpr int pas_ms[] = {1, 2, 5, 10, 20};
    const milliseconds pas(pas_ms[std::min(essais, 4)]);
    return systeme::pause(std::min(pas, ceil<milliseconds>(reste))) ? 1 : 0;
}

void MoteurFichier::classement(Rappel<void(const LigneLue&)> ligne) {
    Requete r(db_, chemin_, requetes::classement);
    while (r.ligne())
        ligne(r.lue(5));
}

void MoteurFichier::noms(Noms lesquels, Rappel<void(std::string_view)> nom) {
    Requete r(db_, chemin_,
              lesquels == Noms::liste ? requetes::liste_noms : requetes::tous_les_noms);
    while (r.ligne())
        nom(r.chaine(0));
}

void MoteurFichier::scores(const std::string& pseudo, bool premier_seul,
                           Rappel<void(const LigneLue&)> ligne) {
    Requete r(db_, chemin_, requetes::score);
    r.texte(1, pseudo);
    while (r.ligne()) {
        ligne(r.lue(1));
        if (premier_seul)
            return;
    }
}

int MoteurFichier::inserer(const std::string& pseudo, long long hit, long long miss,
                           double hps, double score) {
    Requete r(db_, chemin_, requetes::insertion);
    r.texte(1, pseudo).entier(2, hit).entier(3, miss).reel(4, hps).reel(5, score);
    return r.executer();
}

int MoteurFichier::mettre_a_jour(long long hit, long long miss, double hps, double score,
                                 const std::string& pseudo) {
    Requete r(db_, chemin_, requetes::mise_a_jour);
    r.entier(1, hit).entier(2, miss).reel(3, hps).reel(4, score).texte(5, pseudo);
    return r.executer();
}

// IMMEDIATE takes the write lock at once: the reads inside then see the
// file as the write will find it.
void MoteurFichier::commencer() { Requete(db_, chemin_, "BEGIN IMMEDIATE").executer(); }

void MoteurFichier::valider() { Requete(db_, chemin_, "COMMIT").executer(); }

// A failed commit (a reader holding the file past the allowance) leaves the
// transaction open: it must not outlive the step.
void MoteurFichier::annuler() noexcept {
    if (!sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void LigneLue::lire(sqlite3_stmt* st, int colonnes) {
    for (int c = 0; c < colonnes; ++c) {
        switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
            genres_[c] = Entier;
            nombres_[c].entier = sqlite3_column_int64(st, c);
            break;
        case SQLITE_FLOAT:
            genres_[c] = Reel;
            nombres_[c].reel = sqlite3_column_double(st, c);
            break;
        case SQLITE_NULL:
            genres_[c] = Nul;
            textes_[c] = {};
            break;
        default: {
            // A blob is shown by its bytes, as text. Text first, then its
            // length: the order SQLite asks for.
            genres_[c] = Texte;
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            textes_[c] = p ? std::string_view(p, std::size_t(sqlite3_column_bytes(st, c)))
                           : std::string_view();
        }
        }
    }
}
