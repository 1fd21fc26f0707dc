#include "store/classement.h"

#include <sqlite3.h>

#include <utility>

Classement classement;
Curseur cursor(classement);

// A fresh machine has no file yet; the game starts with an empty table. The
// text is scripts/assets/classement.sql, embedded by the build
// ("CREATE TABLE IF NOT EXISTS players ..."), so a player's existing table is
// never altered.
extern const char* const creation_table;

namespace {

// A second program (or a second copy of the game) holding the file for a
// moment should not make a round's record fail.
constexpr int attente_verrou_ms = 5000;


constexpr const char* texte_classement =
    "SELECT Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score FROM players "
    "ORDER BY Score DESC";
constexpr const char* texte_liste_noms = "SELECT Pseudo FROM players ORDER BY Pseudo";
constexpr const char* texte_tous_les_noms = "SELECT Pseudo FROM players";
constexpr const char* texte_score = "SELECT Score FROM players WHERE Pseudo = ?";
constexpr const char* texte_insertion =
    "INSERT INTO players(Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score) "
    "VALUES(?,?,?,?,?)";
constexpr const char* texte_mise_a_jour =
    "UPDATE players SET CiblesTouchées= ?, ClicsRatés = ?, CiblesParSec = ?, Score = ? "
    "WHERE Pseudo = ?";

[[noreturn]] void echec(const std::string& chemin, sqlite3* db) {
    throw ErreurClassement(chemin + " : " + (db ? sqlite3_errmsg(db) : "mémoire épuisée"));
}

// One prepared statement, finalized whatever happens; finalizing also ends
// a statement left half-read, so no read lock outlives its step.
class Requete {
public:
    Requete(sqlite3* db, const std::string& chemin, const char* texte)
        : db_(db), chemin_(chemin) {
        if (!db)
            throw ErreurClassement(chemin + " : classement non ouvert");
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
    void executer() {
        while (ligne()) {
        }
    }

    Valeur valeur(int col) const {
        switch (sqlite3_column_type(st_, col)) {
        case SQLITE_INTEGER:
            return static_cast<long long>(sqlite3_column_int64(st_, col));
        case SQLITE_FLOAT:
            return sqlite3_column_double(st_, col);
        case SQLITE_NULL:
            return std::monostate{};
        default:
            return chaine(col);
        }
    }
    std::string chaine(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st_, col)))
                 : std::string();
    }

private:
    void verifie(int rc) {
        if (rc != SQLITE_OK)
            echec(chemin_, db_);
    }

    sqlite3* db_;
    const std::string& chemin_;
    sqlite3_stmt* st_ = nullptr;
};

std::vector<std::string> noms(sqlite3* db, const std::string& chemin, const char* texte) {
    Requete r(db, chemin, texte);
    std::vector<std::string> resultat;
    while (r.ligne())
        resultat.push_back(r.chaine(0));
    return resultat;
}

} // namespace

Classement::~Classement() { fermer(); }

void Classement::ouvrir(const std::string& chemin) {
    fermer();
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
    sqlite3_busy_timeout(db, attente_verrou_ms);
    // Opening reads nothing; this first statement is where a file that is
    // not a database is found out. SQLite refuses it before writing a byte.
    if (sqlite3_exec(db, creation_table, nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string raison = sqlite3_errmsg(db);
        sqlite3_close_v2(db);
        throw ErreurClassement(chemin + " : " + raison);
    }
    db_ = db;
    chemin_ = chemin;
}

void Classement::fermer() {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

std::vector<LigneClassement> Curseur::requete_classement() {
    std::lock_guard verrou(verrou_);
    Requete r(c_.db_, c_.chemin_, texte_classement);
    std::vector<LigneClassement> lignes;
    while (r.ligne())
        lignes.push_back({r.valeur(0), r.valeur(1), r.valeur(2), r.valeur(3), r.valeur(4)});
    return lignes;
}

std::vector<std::string> Curseur::requete_liste_noms() {
    std::lock_guard verrou(verrou_);
    return noms(c_.db_, c_.chemin_, texte_liste_noms);
}

std::vector<std::string> Curseur::requete_tous_les_noms() {
    std::lock_guard verrou(verrou_);
    return noms(c_.db_, c_.chemin_, texte_tous_les_noms);
}

std::vector<Valeur> Curseur::requete_scores(const std::string& pseudo) {
    std::lock_guard verrou(verrou_);
    Requete r(c_.db_, c_.chemin_, texte_score);
    r.texte(1, pseudo);
    std::vector<Valeur> scores;
    while (r.ligne())
        scores.push_back(r.valeur(0));
    return scores;
}

std::optional<Valeur> Curseur::requete_score(const std::string& pseudo) {
    std::lock_guard verrou(verrou_);
    Requete r(c_.db_, c_.chemin_, texte_score);
    r.texte(1, pseudo);
    if (!r.ligne())
        return std::nullopt;
    return r.valeur(0);
}

void Curseur::insertion_record(const std::string& pseudo, long long hit, long long miss,
                               double hps, double score) {
    std::lock_guard verrou(verrou_);
    Requete r(c_.db_, c_.chemin_, texte_insertion);
    r.texte(1, pseudo).entier(2, hit).entier(3, miss).reel(4, hps).reel(5, score);
    r.executer();
}

void Curseur::mise_a_jour_record(long long hit, long long miss, double hps, double score,
                                 const std::string& pseudo) {
    std::lock_guard verrou(verrou_);
    Requete r(c_.db_, c_.chemin_, texte_mise_a_jour);
    r.entier(1, hit).entier(2, miss).reel(3, hps).reel(4, score).texte(5, pseudo);
    r.executer();
}
