// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/historique.h"

#include "systeme/fermeture.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>

// scripts/assets/historique.sql, embedded by the build.
extern const char* const creation_historique;

namespace {

constexpr const char* texte_ajout =
    "INSERT INTO parties(Moment, Pseudo, \"CiblesTouchées\", \"ClicsRatés\", CiblesParSec, "
    "Score, Record, Chronologie) VALUES(?,?,?,?,?,?,?,?)";
// Each name found by one step down the index from the one before: with a
// million rounds under a hundred names, a hundred lookups, where DISTINCT
// would read every entry of the index.
constexpr const char* texte_noms =
    "WITH RECURSIVE n(p) AS (SELECT min(Pseudo) FROM parties UNION ALL "
    "SELECT (SELECT min(Pseudo) FROM parties WHERE Pseudo > n.p) FROM n WHERE n.p IS NOT NULL) "
    "SELECT p FROM n WHERE p IS NOT NULL";
constexpr const char* texte_parties =
    "SELECT Numero, Moment, \"CiblesTouchées\", \"ClicsRatés\", CiblesParSec, Score, Record, "
    "Chronologie FROM parties WHERE Pseudo = ? ORDER BY Numero";
constexpr const char* texte_chronologie = "SELECT Chronologie FROM parties WHERE Numero = ?";

// A statement finalized whatever happens.
struct Instruction {
    sqlite3_stmt* st = nullptr;
    ~Instruction() { sqlite3_finalize(st); }
};

std::string_view colonne_texte(sqlite3_stmt* st, int c) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    return p ? std::string_view(p, std::size_t(sqlite3_column_bytes(st, c))) : std::string_view();
}

} // namespace

std::string chemin_historique(const std::string& chemin_classement) {
    const auto barre = chemin_classement.rfind('/');
    if (barre == std::string::npos) return nom_fichier_historique;
    return chemin_classement.substr(0, barre + 1) + nom_fichier_historique;
}

std::string moment_utc(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
    const std::time_t s = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    std::tm tm{};
    gmtime_r(&s, &tm);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(((ms % 1000) + 1000) % 1000));
    return buf;
}

HistoriqueFichier::HistoriqueFichier(const std::string& chemin, bool lecture_seule)
    : chemin_(chemin) {
    const int drapeaux = (lecture_seule ? SQLITE_OPEN_READONLY
                                        : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                         SQLITE_OPEN_FULLMUTEX;
    const int rc = sqlite3_open_v2(chemin.c_str(), &db_, drapeaux, nullptr);
    if (rc != SQLITE_OK) {
        const std::string raison = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw ErreurClassement(chemin + " : " + raison);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, &HistoriqueFichier::attendre, this);
    echeance_ = std::chrono::steady_clock::now() + Curseur::attente_verrou;
    if (lecture_seule) {
        // Reading the catalogue is where a file that is not a database, or
        // has no table of rounds, is found out.
        Instruction i;
        if (sqlite3_prepare_v2(db_, texte_parties, -1, &i.st, nullptr) != SQLITE_OK) {
            const std::string raison = sqlite3_errmsg(db_);
            sqlite3_close_v2(db_);
            db_ = nullptr;
            throw ErreurClassement(chemin + " : " + raison);
        }
        return;
    }
    // The write-ahead log lets the progress window read while a round is
    // written, and a round's row costs no wait on the disk: the history may
    // lose the last rounds to a power cut, never its consistency, and the
    // leaderboard's own step keeps its full safety.
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr,
                     nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, creation_historique, nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string raison = sqlite3_errmsg(db_);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw ErreurClassement(chemin + " : " + raison);
    }
    // Our own hook replaces SQLite's automatic checkpoint at a commit: see
    // ranger().
    sqlite3_wal_hook(db_, &HistoriqueFichier::journal_grandi, this);
}

HistoriqueFichier::~HistoriqueFichier() {
    for (auto& [sql, st] : gardees_) sqlite3_finalize(st);
    sqlite3_close_v2(db_);
}

HistoriqueFichier::Gardee::~Gardee() {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
}

HistoriqueFichier::Gardee HistoriqueFichier::instruction(const char* sql) {
    for (auto& [texte, st] : gardees_)
        if (texte == sql) return Gardee(st);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        echec();
    }
    gardees_.emplace_back(sql, st);
    return Gardee(st);
}

void HistoriqueFichier::executer(const char* sql) {
    // BEGIN IMMEDIATE may wait for another writer: within the usual
    // allowance from now, like every statement here.
    echeance_ = std::chrono::steady_clock::now() + Curseur::attente_verrou;
    const Gardee g = instruction(sql);
    if (sqlite3_step(g.get()) != SQLITE_DONE) echec();
}

// Like the leaderboard's file: another program holding the file is waited
// for within the usual allowance, and not at all once the window is closed.
int HistoriqueFichier::attendre(void* moi, int essais) {
    using namespace std::chrono;
    const auto reste = static_cast<HistoriqueFichier*>(moi)->echeance_ - steady_clock::now();
    if (reste <= steady_clock::duration::zero()) return 0;
    constexpr int pas_ms[] = {1, 2, 5, 10, 20};
    const milliseconds pas(pas_ms[std::min(essais, 4)]);
    return systeme::pause(std::min(pas, ceil<milliseconds>(reste))) ? 1 : 0;
}

int HistoriqueFichier::journal_grandi(void* moi, sqlite3*, const char*, int pages) {
    static_cast<HistoriqueFichier*>(moi)->pages_journal_ = pages;
    return SQLITE_OK;
}

void HistoriqueFichier::ranger() {
    // SQLite's own default threshold, in pages.
    constexpr int seuil = 1000;
    if (pages_journal_ < seuil) return;
    // Passive: a progress window reading the file is never made to wait,
    // and what it still reads stays in the log for the next time.
    int dans_journal = 0, reportees = 0;
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &dans_journal,
                                  &reportees) == SQLITE_OK)
        pages_journal_ = 0;
}

void HistoriqueFichier::echec() const {
    throw ErreurClassement(chemin_ + " : " + sqlite3_errmsg(db_));
}

void HistoriqueFichier::ajouter(const PartieHistorique& p) {
    echeance_ = std::chrono::steady_clock::now() + Curseur::attente_verrou;
    const Gardee g = instruction(texte_ajout);
    sqlite3_stmt* st = g.get();
    auto texte = [&](int n, const std::string& s) {
        if (sqlite3_bind_text(st, n, s.data(), static_cast<int>(s.size()), SQLITE_STATIC) != SQLITE_OK)
            echec();
    };
    texte(1, p.moment);
    texte(2, p.pseudo);
    if (sqlite3_bind_int64(st, 3, p.touchees) != SQLITE_OK ||
        sqlite3_bind_int64(st, 4, p.ratees) != SQLITE_OK ||
        sqlite3_bind_double(st, 5, p.hps) != SQLITE_OK ||
        sqlite3_bind_double(st, 6, p.score) != SQLITE_OK ||
        sqlite3_bind_int(st, 7, p.record ? 1 : 0) != SQLITE_OK)
        echec();
    texte(8, p.chronologie);
    // One statement in autocommit: SQLite writes the row whole or rolls it
    // back, so a failure leaves nothing half-written.
    if (sqlite3_step(st) != SQLITE_DONE) echec();
    if (sqlite3_changes(db_) != 1)
        throw ErreurClassement(chemin_ + " : aucune ligne écrite");
}

void HistoriqueFichier::noms(Rappel<void(std::string_view)> nom) {
    echeance_ = std::chrono::steady_clock::now() + Curseur::attente_verrou;
    Instruction i;
    if (sqlite3_prepare_v2(db_, texte_noms, -1, &i.st, nullptr) != SQLITE_OK) echec();
    int rc;
    while ((rc = sqlite3_step(i.st)) == SQLITE_ROW) nom(colonne_texte(i.st, 0));
    if (rc != SQLITE_DONE) echec();
}

void HistoriqueFichier::parties(const std::string& pseudo,
                                Rappel<void(const PartieHistorique&)> partie,
                                bool avec_chronologie) {
    echeance_ = std::chrono::steady_clock::now() + Curseur::attente_verrou;
    Instruction i;
    if (sqlite3_prepare_v2(db_, texte_parties, -1, &i.st, nullptr) != SQLITE_OK) echec();
    if (sqlite3_bind_text(i.st, 1, pseudo.data(), static_cast<int>(pseudo.size()), SQLITE_STATIC) !=
        SQLITE_OK)
        echec();
    PartieHistorique p;
    p.pseudo = pseudo;
    int rc;
    while ((rc = sqlite3_step(i.st)) == SQLITE_ROW) {
        p.defaut.clear();
        p.numero = sqlite3_column_int64(i.st, 0);
        p.moment = colonne_texte(i.st, 1);
        // Counts must be whole numbers and figures numbers: anything else
        // was put there by hand, and the row is set aside with its reason.
        auto entier = [&](int c, long long& v, const char* nom) {
            if (sqlite3_column_type(i.st, c) != SQLITE_INTEGER)
                p.defaut = std::string(nom) + " n'est pas un nombre entier";
            v = sqlite3_column_int64(i.st, c);
        };
        auto reel = [&](int c, double& v, const char* nom) {
            const int t = sqlite3_column_type(i.st, c);
            if (t != SQLITE_INTEGER && t != SQLITE_FLOAT)
                p.defaut = std::string(nom) + " n'est pas un nombre";
            v = sqlite3_column_double(i.st, c);
        };
        entier(2, p.touchees, "CiblesTouchées");
        entier(3, p.ratees, "ClicsRatés");
        reel(4, p.hps, "CiblesParSec");
        reel(5, p.score, "Score");
        p.record = sqlite3_column_int(i.st, 6) != 0;
        // Not read at all when not asked: SQLite then never copies it.
        if (avec_chronologie) p.chronologie = colonne_texte(i.st, 7);
        partie(p);
        if (systeme::ferme()) return;
    }
    if (rc != SQLITE_DONE) echec();
}

std::string HistoriqueFichier::chronologie(long long numero) {
    echeance_ = std::chrono::steady_clock::now() + Curseur::attente_verrou;
    Instruction i;
    if (sqlite3_prepare_v2(db_, texte_chronologie, -1, &i.st, nullptr) != SQLITE_OK) echec();
    if (sqlite3_bind_int64(i.st, 1, numero) != SQLITE_OK) echec();
    const int rc = sqlite3_step(i.st);
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) echec();
    return std::string(colonne_texte(i.st, 0));
}
