// SPDX-License-Identifier: GPL-3.0-or-later
#include "progres/salle.h"

#include "store/classement.h"
#include "store/historique.h"
#include "store/libpq.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

// Ranks a session's rounds for the board and obtains them from the history file or a live server.
// debut_de_seance turns typed text into the UTC lower bound that both readers filter on, and both
// produce the same PartieSalle list for classer_salle. For a file, version_fichier tells the
// caller when another reading is due. For a server, EcouteSalle runs boucle on its own thread,
// which hands each full list to a callback. That thread shares only `fin_` and the `reveil_`
// descriptor with the destructor, and attendre watches both during connection and queries.
TableauSalle classer_salle(const std::vector<PartieSalle>& parties, std::size_t n_meilleures,
                           std::size_t n_dernieres) {
    TableauSalle t;
    // Best before: higher score, then the earlier round.
    const auto avant = [](const PartieSalle& a, const PartieSalle& b) {
        // With 36.54 for rounds 4 and 7 and 40 for round 9, the order is 9, 4, 7.
        return a.score != b.score ? a.score > b.score : a.numero < b.numero;
    };
    // Holds pointers into `parties`, so rounds are copied only once they have won their place.
    // Names are compared exactly: "Ana" and "ana" hold separate places.
    std::map<std::string, const PartieSalle*> meilleure;
    for (const PartieSalle& p : parties) {
        // Taken before the struck rounds are skipped, so a struck newest round still counts as the
        // latest number.
        t.derniere = std::max(t.derniere, p.numero);
        if (p.rayee) continue;
        auto [it, neuf] = meilleure.try_emplace(p.pseudo, &p);
        if (!neuf && avant(p, *it->second)) it->second = &p;
    }
    for (const auto& [nom, p] : meilleure) t.meilleures.push_back(*p);
    std::sort(t.meilleures.begin(), t.meilleures.end(), avant);
    // The size test matters: resize on a shorter list would pad it with blank rounds.
    if (t.meilleures.size() > n_meilleures) t.meilleures.resize(n_meilleures);
    std::vector<const PartieSalle*> recentes;
    for (const PartieSalle& p : parties) recentes.push_back(&p);
    std::sort(recentes.begin(), recentes.end(),
              [](const PartieSalle* a, const PartieSalle* b) { return a->numero > b->numero; });
    for (std::size_t i = 0; i < recentes.size() && i < n_dernieres; ++i)
        t.dernieres.push_back(*recentes[i]);
    return t;
}

// Starts from today at local midnight, and each accepted form replaces just the parts it carries:
// "14:00" changes the hour and minute and keeps today's date.
std::optional<std::string> debut_de_seance(const std::string& saisie) {
    std::time_t maintenant = std::time(nullptr);
    std::tm local{};
    localtime_r(&maintenant, &local);
    int a = local.tm_year + 1900, mo = local.tm_mon + 1, j = local.tm_mday, h = 0, mi = 0;
    // Each form read into its own figures: a form that fails half-way
    // leaves nothing behind.
    int f[5] = {};
    // Catches anything typed after a complete form. "14:00" fills two fields and is accepted,
    // while "14:00x" also fills this one, makes the count 3 and is refused.
    char reste = 0;
    if (saisie.empty() || saisie == "aujourd'hui" || saisie == "aujourd’hui") {
    } else if (saisie == "hier") {
        --j;  // mktime carries the day back over a month's start
    } else if (std::sscanf(saisie.c_str(), "%4d-%2d-%2d %2d:%2d%c", &f[0], &f[1], &f[2], &f[3], &f[4], &reste) == 5) {
        a = f[0], mo = f[1], j = f[2], h = f[3], mi = f[4];
    } else if (std::sscanf(saisie.c_str(), "%4d-%2d-%2d%c", &f[0], &f[1], &f[2], &reste) == 3) {
        a = f[0], mo = f[1], j = f[2];
    } else if (std::sscanf(saisie.c_str(), "%2d:%2d%c", &f[3], &f[4], &reste) == 2) {
        h = f[3], mi = f[4];
    } else {
        return std::nullopt;
    }
    // Checked before mktime, which would otherwise normalise bad figures silently: 14:75 would
    // become 15:15.
    if (mo < 1 || mo > 12 || j < 1 || j > 31 || h < 0 || h > 23 || mi < 0 || mi > 59)
        return std::nullopt;
    std::tm t{};
    t.tm_year = a - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = j;
    t.tm_hour = h;
    t.tm_min = mi;
    // Lets mktime work out whether summer time applies on that date, which may differ from today.
    t.tm_isdst = -1;
    const std::time_t s = std::mktime(&t);
    if (s == -1) return std::nullopt;
    return moment_utc(std::chrono::system_clock::from_time_t(s));
}

namespace {

// SQL NULL becomes an empty string. The text is fetched before its length because
// sqlite3_column_bytes then counts the bytes of that same UTF-8 form.
std::string texte(sqlite3_stmt* s, int i) {
    const unsigned char* t = sqlite3_column_text(s, i);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s, i)))
             : std::string();
}

} // namespace

// The bound is compared as text, which follows time order because moments share one fixed-width
// UTC form. The left join keeps rounds that have no verdict, with -1 and an empty reason. Nothing
// here sets `rayee`, so file rounds stay unstruck.
std::vector<PartieSalle> lire_salle_fichier(sqlite3* db, const std::string& depuis) {
    // One statement, so one snapshot of the file.
    static const char sql[] =
        "SELECT p.Numero, p.Moment, p.Pseudo, p.\"CiblesTouchées\", p.\"ClicsRatés\", p.CiblesParSec,"
        " p.Score, coalesce(v.Plausible, -1), coalesce(v.Raison, '')"
        " FROM parties p LEFT JOIN verdicts v ON v.Numero = p.Numero"
        " WHERE p.Moment >= ?1 ORDER BY p.Numero";
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        // Copied before the finalize, since a later SQLite call on the connection may replace the
        // message.
        std::string e = sqlite3_errmsg(db);
        sqlite3_finalize(s);
        throw ErreurClassement("historique : " + e);
    }
    sqlite3_bind_text(s, 1, depuis.c_str(), static_cast<int>(depuis.size()), SQLITE_TRANSIENT);
    std::vector<PartieSalle> r;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        PartieSalle p;
        p.numero = sqlite3_column_int64(s, 0);
        p.moment = texte(s, 1);
        p.pseudo = texte(s, 2);
        p.touchees = sqlite3_column_int64(s, 3);
        p.ratees = sqlite3_column_int64(s, 4);
        p.hps = sqlite3_column_double(s, 5);
        p.score = sqlite3_column_double(s, 6);
        p.plausible = static_cast<int>(sqlite3_column_int(s, 7));
        p.raison = texte(s, 8);
        r.push_back(std::move(p));
    }
    // The loop also stops on an error such as a busy or damaged file. Throwing then keeps a
    // partial list from passing for the whole session.
    if (rc != SQLITE_DONE) {
        std::string e = sqlite3_errmsg(db);
        sqlite3_finalize(s);
        throw ErreurClassement("historique : " + e);
    }
    sqlite3_finalize(s);
    return r;
}

// Returns -1 when the question fails. SQLite gives this number meaning only within one connection,
// so compare values obtained from the same `db`.
long long version_fichier(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    long long v = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        v = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return v;
}

// ---- The server's board -------------------------------------------------

namespace {

using Horloge = std::chrono::steady_clock;
// Bounds a whole connection attempt, and separately each statement from its sending to its last
// result.
constexpr auto allocation = std::chrono::seconds(5);

// Closes the connection on every way out of a turn of boucle. Clearing the pointer lets fermer be
// called early without the destructor closing it again.
struct Lien {
    PGconn* c = nullptr;
    ~Lien() { fermer(); }
    void fermer() {
        if (c) pq::PQfinish(c);
        c = nullptr;
    }
};

// Waits for the socket (reading, writing) or the wake-up; false when the
// board closes or the deadline passes.
bool attendre(int sock, bool lire, bool ecrire, int reveil, Horloge::time_point echeance,
              const std::atomic<bool>& fin) {
    for (;;) {
        if (fin) return false;
        const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(echeance - Horloge::now()).count();
        if (reste <= 0) return false;
        pollfd f[2] = {{sock, static_cast<short>((lire ? POLLIN : 0) | (ecrire ? POLLOUT : 0)), 0},
                       {reveil, POLLIN, 0}};
        // Sleeps at most one second at a time, so `fin` is still noticed if the wake-up descriptor
        // could not be made: poll ignores a negative one. A call interrupted by a signal just goes
        // round again.
        const int n = poll(f, 2, static_cast<int>(std::min<long long>(reste, 1000)));
        if (fin || (f[1].revents & POLLIN)) return false;
        // Errors and hang-ups count as ready too, so the libpq call that follows finds the failure
        // and can report it.
        if (n > 0 && f[0].revents) return true;
    }
}

// Keeps the first line only, for a one-line status: "a\nb\n" gives "a". libpq may have no message,
// for instance after our own deadline, hence the fallback.
std::string erreur(PGconn* c) {
    std::string e = c ? pq::PQerrorMessage(c) : "connexion impossible";
    while (!e.empty() && (e.back() == '\n' || e.back() == ' ')) e.pop_back();
    const auto nl = e.find('\n');
    if (nl != std::string::npos) e.resize(nl);
    return e.empty() ? "connexion perdue" : e;
}

// One statement, its answer gathered without blocking; null on a broken
// link, a close or the deadline.
PGresult* demander(PGconn* c, const char* sql, const char* param, int reveil,
                   const std::atomic<bool>& fin) {
    const auto echeance = Horloge::now() + allocation;
    const int ok = param ? pq::PQsendQueryParams(c, sql, 1, nullptr, &param, nullptr, nullptr, 0)
                         : pq::PQsendQuery(c, sql);
    if (!ok) return nullptr;
    for (;;) {
        const int reste = pq::PQflush(c);
        if (reste == 0) break;
        // Also waits for reading while sending: a server blocked on its own output would otherwise
        // stop taking ours, and neither side would advance.
        if (reste < 0 || !attendre(pq::PQsocket(c), true, true, reveil, echeance, fin)) return nullptr;
        if (!pq::PQconsumeInput(c)) return nullptr;
    }
    PGresult* dernier = nullptr;
    for (;;) {
        // PQgetResult blocks while the answer is incomplete, so it is called only once libpq is no
        // longer busy.
        while (pq::PQisBusy(c)) {
            if (!attendre(pq::PQsocket(c), true, false, reveil, echeance, fin) || !pq::PQconsumeInput(c)) {
                if (dernier) pq::PQclear(dernier);
                return nullptr;
            }
        }
        PGresult* r = pq::PQgetResult(c);
        // The null result marks the end of the statement, and libpq accepts no new one before it.
        // Earlier results are freed on the way; the caller owns the one returned and must clear
        // it.
        if (!r) return dernier;
        if (dernier) pq::PQclear(dernier);
        dernier = r;
    }
}

} // namespace

EcouteSalle::EcouteSalle(std::string connexion, std::string depuis,
                         std::function<void(std::vector<PartieSalle>)> tableau,
                         std::function<void(std::string)> etat)
    : connexion_(std::move(connexion)), depuis_(std::move(depuis)), tableau_(std::move(tableau)),
      etat_(std::move(etat)) {
    reveil_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Started last, because boucle uses the callbacks, the strings and `reveil_` at once.
    fil_ = std::thread([this] { boucle(); });
}

EcouteSalle::~EcouteSalle() {
    // Set before the write, so a thread woken by it already sees the end. The descriptor is closed
    // only after the join, as the thread may still be polling it.
    fin_ = true;
    const std::uint64_t un = 1;
    if (reveil_ >= 0) (void)!write(reveil_, &un, sizeof un);
    if (fil_.joinable()) fil_.join();
    if (reveil_ >= 0) close(reveil_);
}

// Each turn of the outer loop is one connection: connect, listen, then read and wait until
// something fails. A failure clears `connecte` and falls through to the message and the pause. A
// missing libpq ends the thread at once, without retries.
void EcouteSalle::boucle() {
    std::string raison;
    if (!pq::charger(raison)) {
        etat_("serveur : libpq absente (" + raison + ")");
        return;
    }
    // Columns are read by position below, so their order matters. The moment is formatted like the
    // file's, in UTC with milliseconds.
    static const char lecture[] =
        "SELECT Numero, to_char(Moment AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"'),"
        " Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score, Rayee,"
        " coalesce(Plausible::int, -1), coalesce(Raison, '')"
        " FROM parties_depuis($1::timestamptz)";
    bool dit_perdu = false;
    while (!fin_) {
        Lien l;
        std::string pourquoi;
        const auto echeance = Horloge::now() + allocation;
        const char* const cles[] = {"dbname", "client_encoding", "fallback_application_name",
                                    "keepalives", "keepalives_idle", "keepalives_interval",
                                    "keepalives_count", nullptr};
        const char* const valeurs[] = {connexion_.c_str(), "UTF8", "zentiro-progres", "1", "2", "1", "2",
                                       nullptr};
        // The final 1 makes libpq expand `dbname` as a full connection string. Keywords placed
        // after it, such as the keepalives, override the same ones in that string.
        l.c = pq::PQconnectStartParams(cles, valeurs, 1);
        bool connecte = l.c && pq::PQstatus(l.c) != CONNECTION_BAD;
        // libpq asks that a fresh connection be treated as waiting to write before the first
        // PQconnectPoll.
        PostgresPollingStatusType e = PGRES_POLLING_WRITING;
        while (connecte && e != PGRES_POLLING_OK) {
            if (e == PGRES_POLLING_FAILED ||
                !attendre(pq::PQsocket(l.c), e == PGRES_POLLING_READING, e == PGRES_POLLING_WRITING, reveil_,
                          echeance, fin_)) {
                connecte = false;
                break;
            }
            e = pq::PQconnectPoll(l.c);
        }
        if (connecte) {
            pq::PQsetnonblocking(l.c, 1);
            // Drops server notices, which libpq would otherwise print on stderr.
            pq::PQsetNoticeProcessor(l.c, [](void*, const char*) {}, nullptr);
            PGresult* r = demander(l.c, "LISTEN zentiro_parties", nullptr, reveil_, fin_);
            connecte = r && pq::PQresultStatus(r) == PGRES_COMMAND_OK;
            if (r && !connecte) pourquoi = std::string("serveur : ") + pq::PQresultErrorMessage(r);
            if (r) pq::PQclear(r);
        }
        // Listening from here: a round recorded while the board reads is
        // announced again below, so none is missed between the two.
        while (connecte && !fin_) {
            PGresult* r = demander(l.c, lecture, depuis_.c_str(), reveil_, fin_);
            if (!r) {
                connecte = false;
                break;
            }
            if (pq::PQresultStatus(r) != PGRES_TUPLES_OK) {
                std::string m = pq::PQresultErrorMessage(r);
                pq::PQclear(r);
                while (!m.empty() && m.back() == '\n') m.pop_back();
                pourquoi = "serveur : " + m;
                connecte = false;
                break;
            }
            std::vector<PartieSalle> parties;
            for (int i = 0; i < pq::PQntuples(r); ++i) {
                PartieSalle p;
                const auto v = [&](int k) {
                    return std::string(pq::PQgetvalue(r, i, k), static_cast<std::size_t>(pq::PQgetlength(r, i, k)));
                };
                p.numero = std::atoll(v(0).c_str());
                p.moment = v(1);
                p.pseudo = v(2);
                p.touchees = std::atoll(v(3).c_str());
                p.ratees = std::atoll(v(4).c_str());
                p.hps = std::strtod(v(5).c_str(), nullptr);
                p.score = std::strtod(v(6).c_str(), nullptr);
                p.rayee = v(7) == "t";
                p.plausible = std::atoi(v(8).c_str());
                p.raison = v(9);
                parties.push_back(std::move(p));
            }
            pq::PQclear(r);
            if (dit_perdu) etat_("");
            dit_perdu = false;
            tableau_(std::move(parties));
            // Wait for an announcement; without one, read again every two
            // seconds: that finds a link that died silently, and shows a
            // round struck by the organiser (a strike is not announced).
            bool relire = false;
            while (!relire && !fin_) {
                if (!attendre(pq::PQsocket(l.c), true, false, reveil_, Horloge::now() + std::chrono::seconds(2), fin_)) {
                    relire = true;
                } else if (!pq::PQconsumeInput(l.c)) {
                    connecte = false;
                    break;
                }
                // Empties the whole queue, so three announcements arriving together cost one new
                // reading.
                while (PGnotify* n = pq::PQnotifies(l.c)) {
                    relire = true;
                    pq::PQfreemem(n);
                }
            }
        }
        if (fin_) break;
        // Said once per outage, not at each retry; the first successful reading clears it with an
        // empty text. It must precede fermer, since erreur reads the message from the connection.
        if (!dit_perdu)
            etat_(!pourquoi.empty() ? pourquoi
                                    : "serveur injoignable : " + (l.c ? erreur(l.c) : std::string("connexion impossible")));
        dit_perdu = true;
        l.fermer();
        // Half a second between attempts, ended by the close.
        pollfd f{reveil_, POLLIN, 0};
        poll(&f, 1, 500);
    }
}
