// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/serveur.h"

#include "store/libpq.h"
#include "store/requetes.h"
#include "store/resolution.h"
#include "systeme/fermeture.h"

#include <poll.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

// The table as the game creates it on a server, from
// scripts/assets/classement_serveur.sql, embedded by the build.
extern const char* const creation_table_serveur;

namespace {

// The game's statements, numbered for the server. Names are left unquoted,
// as the game writes them: the server folds them to lower case, here and in
// the table's creation alike.
constexpr auto texte_classement = requetes::numerote(requetes::classement);
constexpr auto texte_liste_noms = requetes::numerote(requetes::liste_noms);
constexpr auto texte_tous_les_noms = requetes::numerote(requetes::tous_les_noms);
constexpr auto texte_score = requetes::numerote(requetes::score);
constexpr auto texte_insertion = requetes::numerote(requetes::insertion);
constexpr auto texte_mise_a_jour = requetes::numerote(requetes::mise_a_jour);
// The record step on a server: the board's function checks the round and
// applies the rule in one statement (scripts/assets/classement_serveur.sql).
constexpr const char* texte_enregistrer = "SELECT enregistrer_partie($1, $2, $3, $4, $5)";
// The same with the round's timing, which the function keeps in the
// history's row of the round.
constexpr const char* texte_enregistrer_chronologie =
    "SELECT enregistrer_partie($1, $2, $3, $4, $5, $6)";
constexpr const char* texte_fonction_chronologie =
    "SELECT to_regprocedure('public.enregistrer_partie(text, bigint, bigint, double precision, "
    "double precision, text)') IS NOT NULL";
// One name's rounds, through the owner's function: the players' role may
// not read the history's table itself.
constexpr const char* texte_parties =
    "SELECT Numero, to_char(Moment AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"'), "
    "CiblesTouchées, ClicsRatés, CiblesParSec, Score, Record, Chronologie FROM parties_de($1)";
// Whether that function is there: a board made by an earlier version has
// the table alone.
constexpr const char* texte_fonction =
    "SELECT to_regprocedure('public.enregistrer_partie(text, bigint, bigint, double precision, "
    "double precision)') IS NOT NULL";
// The ranking query's columns without its rows: what start-up checks.
constexpr const char* texte_forme =
    "SELECT Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score FROM players WHERE false";
// The record step's transaction. The lock is the one mode that excludes
// itself and every writer but lets readers through: two games recording at
// once take turns, and the second reads the score the first committed. It
// needs UPDATE on the table, which the game's role has.
constexpr const char* texte_debut = "BEGIN; LOCK TABLE players IN SHARE ROW EXCLUSIVE MODE";

// Type numbers of the server's built-in types (pg_type.oid), fixed for good.
constexpr Oid type_bool = 16, type_int8 = 20, type_int2 = 21, type_int4 = 23, type_texte = 25,
              type_float4 = 700, type_float8 = 701, type_bpchar = 1042, type_varchar = 1043;

// Values travel in binary both ways: exact reals (-0.0 keeps its sign), and
// no number written out and read back for a million rows.
std::uint64_t grand_boutiste(const char* p, int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

void ecrire_grand_boutiste(char* p, std::uint64_t v) {
    for (int i = 7; i >= 0; --i, v >>= 8)
        p[i] = static_cast<char>(v & 0xff);
}

bool type_texte_ok(Oid t) { return t == type_texte || t == type_varchar || t == type_bpchar; }
bool type_entier_ok(Oid t) { return t == type_int8 || t == type_int4 || t == type_int2; }
bool type_reel_ok(Oid t) { return t == type_float8 || t == type_float4; }

// libpq's messages end with a line break and may run on indented lines; the
// game reports on one line.
std::string une_ligne(const char* message) {
    std::string s = message ? message : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n') {
            while (i + 1 < s.size() && (s[i + 1] == '\t' || s[i + 1] == ' ')) ++i;
            r += ' ';
        } else if (s[i] == '\t') {
            r += ' ';
        } else {
            r += s[i];
        }
    }
    return r;
}

// The server's place as error texts name it: host, port and database as the
// connection string gives them, never the password or any other key. Also
// the hosts the game looks up itself: none when the string gives their
// addresses.
std::string lieu(const std::string& connexion, std::string& a_resoudre) {
    char* erreur = nullptr;
    PQconninfoOption* options = pq::PQconninfoParse(connexion.c_str(), &erreur);
    if (!options) {
        // libpq's own text may quote a piece of the string, which can be a
        // password: it is not repeated.
        pq::PQfreemem(erreur);
        return {};
    }
    std::string hote, port, base, service, hotes, adresses;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val || !*o->val) continue;
        const std::string cle = o->keyword;
        if (cle == "host") hotes = o->val;
        if (cle == "hostaddr") adresses = o->val;
        if (cle == "host" || (cle == "hostaddr" && hote.empty())) hote = o->val;
        else if (cle == "port") port = o->val;
        else if (cle == "dbname") base = o->val;
        else if (cle == "service") service = o->val;
    }
    pq::PQconninfoFree(options);
    // libpq's own default when the string names no host.
    if (hotes.empty() && service.empty())
        if (const char* h = std::getenv("PGHOST")) hotes = h;
    a_resoudre = adresses.empty() ? hotes : std::string();
    std::string nom = "serveur";
    if (!service.empty()) nom += " (service " + service + ")";
    if (!hote.empty()) nom += " " + hote;
    if (!port.empty()) nom += (hote.empty() ? " port " : ":") + port;
    if (!base.empty()) nom += ", base " + base;
    return nom;
}

} // namespace

// The parameters of one statement, bound in binary: names as text, counts as
// 64-bit whole numbers, hits per second and scores as doubles.
struct MoteurServeur::Parametres {
    int n = 0;
    Oid types[6]{};
    const char* valeurs[6]{};
    int longueurs[6]{};
    int formats[6]{1, 1, 1, 1, 1, 1};
    char octets[6][8]{};

    Parametres& texte(std::string_view s) {
        types[n] = type_texte;
        valeurs[n] = s.data();
        longueurs[n++] = static_cast<int>(s.size());
        return *this;
    }
    Parametres& entier(long long v) { return nombre(type_int8, static_cast<std::uint64_t>(v)); }
    Parametres& reel(double x) { return nombre(type_float8, std::bit_cast<std::uint64_t>(x)); }

private:
    Parametres& nombre(Oid type, std::uint64_t v) {
        ecrire_grand_boutiste(octets[n], v);
        types[n] = type;
        valeurs[n] = octets[n];
        longueurs[n++] = 8;
        return *this;
    }
};

void MoteurServeur::Liberer::operator()(pg_result* r) const { pq::PQclear(r); }

MoteurServeur::MoteurServeur(const std::string& connexion, bool lecture_seule)
    : connexion_(connexion), lecture_seule_(lecture_seule) {
    std::string raison;
    if (!pq::charger(raison)) throw ErreurClassement("serveur : libpq absente (" + raison + ")");
    nom = lieu(connexion, hotes_);
    if (nom.empty())
        throw ErreurClassement("serveur : chaîne de connexion illisible (ZENTIRO_CLASSEMENT)");
    echeance = std::chrono::steady_clock::now() + Curseur::attente_verrou;
    // A constructor that throws runs no destructor: the connection made for
    // a table found wanting is closed here.
    try {
        connecter();
        verifier_table();
    } catch (...) {
        couper();
        throw;
    }
}

MoteurServeur::~MoteurServeur() { couper(); }

void MoteurServeur::couper() noexcept {
    if (conn_) pq::PQfinish(conn_);
    conn_ = nullptr;
    en_transaction_ = false;
    message_parti_ = false;
}

void MoteurServeur::panne(const std::string& raison) {
    throw ErreurClassement(nom + " : " + raison);
}

// The connection is lost: its reason is kept, the connection dropped, and
// the next step will connect again.
void MoteurServeur::panne_connexion() {
    const std::string raison = raison_connexion();
    couper();
    panne(raison);
}

std::string MoteurServeur::raison_connexion() const {
    const std::string raison = conn_ ? une_ligne(pq::PQerrorMessage(conn_)) : "mémoire épuisée";
    return raison.empty() ? "connexion perdue" : raison;
}

// Waits for the socket within the step's allowance. A step that runs out of
// time, or whose game is closing, gives up: see abandonner.
void MoteurServeur::attendre(bool lire, bool ecrire) {
    using namespace std::chrono;
    const auto reste = ceil<milliseconds>(echeance - steady_clock::now());
    if (reste > milliseconds::zero() &&
        systeme::attendre_descripteur(pq::PQsocket(conn_), lire, ecrire, reste))
        return;
    abandonner(systeme::ferme()
                   ? "jeu fermé pendant l'attente du serveur"
                   : "pas de réponse du serveur dans le délai de " +
                         std::to_string(duration_cast<seconds>(Curseur::attente_verrou).count()) +
                         " s");
}

// How long a record step that gave up waits, at most, for the server to take
// the word that the call's session is to end.
constexpr std::chrono::milliseconds attente_fin_session{500};

// Gives the step up. A statement the server is running for it is cancelled
// there: dropping the connection alone would leave the backend waiting (for
// a lock, say) until it next writes to the socket. libpq's cancel opens a
// connection of its own and waits for it, so it is sent from a thread the
// game does not wait for. Then the connection is dropped, which rolls back
// whatever the step had begun.
//
// A record call already sent is not cancelled but has its session ended: a
// cancel only stops a statement that has begun, and a backend that had the
// round in its socket without having read it yet (a stalled server, a
// frozen process) would run it once free, storing a round the game had given
// up on. A backend told to end runs no statement it had not begun.
void MoteurServeur::abandonner(const std::string& raison) {
    const bool inconnue = message_parti_;
    if (conn_ && inconnue) {
        finir_session();
    } else if (conn_ && pq::PQstatus(conn_) == CONNECTION_OK &&
               pq::PQtransactionStatus(conn_) == PQTRANS_ACTIVE) {
        if (PGcancel* annulation = pq::PQgetCancel(conn_))
            std::thread([annulation] {
                char erreur[256];
                pq::PQcancel(annulation, erreur, sizeof erreur);
                pq::PQfreeCancel(annulation);
            }).detach();
    }
    couper();
    if (inconnue)
        throw IssueInconnue(nom + " : " + raison +
                            " après l'envoi de la partie ; le classement dira si elle est gardée");
    panne(raison);
}

// Asks the server, on a second connection, to end the session of the record
// call just given up (a role may end its own sessions), and waits for the
// answer within attente_fin_session, or not at all once the window is
// closed. libpq's connect blocks, so the asking runs on a thread of its own,
// bounded by its own connect and statement timeouts; the step never waits
// past its short allowance for it. Whether or not the server took the word,
// the outcome stays unknown to the game: the round may have been stored
// before the step gave up.
void MoteurServeur::finir_session() noexcept {
    struct Fin {
        bool faite = false;  // under systeme::etat_fermeture().verrou
    };
    auto& etat = systeme::etat_fermeture();
    const auto fin = std::make_shared<Fin>();
    try {
        std::thread([fin, pid = pq::PQbackendPID(conn_), connexion = connexion_,
                     adresses = adresses_] {
            const char* const cles[] = {"dbname",  "client_encoding", "fallback_application_name",
                                        "options", "connect_timeout",
                                        adresses.empty() ? nullptr : "hostaddr", nullptr};
            // A name of its own: the organiser, and the tests, tell this
            // short connection from a game's.
            const char* const valeurs[] = {connexion.c_str(), "UTF8", "zentiro-fin",
                                           "-c statement_timeout=2000", "2", adresses.c_str(),
                                           nullptr};
            if (PGconn* c = pq::PQconnectdbParams(cles, valeurs, 1)) {
                if (pq::PQstatus(c) == CONNECTION_OK)
                    pq::PQclear(pq::PQexec(
                        c, ("SELECT pg_terminate_backend(" + std::to_string(pid) + ")").c_str()));
                pq::PQfinish(c);
            }
            auto& e = systeme::etat_fermeture();
            {
                std::lock_guard<std::mutex> l(e.verrou);
                fin->faite = true;
            }
            e.reveil.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return;
    }
    std::unique_lock<std::mutex> l(etat.verrou);
    etat.reveil.wait_for(l, attente_fin_session, [&] { return fin->faite || etat.ferme; });
}

// What the game needs of every session, set when it connects so that no
// default of the role (which the role itself may change) can alter it: its
// tables' schema, writes allowed, each statement seeing what was committed
// before it, and server-side limits a little shorter than a step's
// allowance: the server ends by itself whatever the game would give up, and
// mostly says so before the game stops listening, so that a record step
// held up by a lock fails for certain rather than with an unknown outcome. A vanished
// machine is noticed within seconds: checked while a statement runs,
// keepalives otherwise.
constexpr const char* options_session =
    "-c search_path=public -c default_transaction_read_only=off "
    "-c default_transaction_isolation=read\\ committed -c statement_timeout=4500 "
    "-c lock_timeout=4500 -c idle_in_transaction_session_timeout=5000 "
    "-c client_connection_check_interval=2000";
// The 4.5 s above are written for the store's 5 s allowance.
static_assert(Curseur::attente_verrou == std::chrono::milliseconds(5000));

void MoteurServeur::connecter() {
    couper();
    // The host names are looked up here, within the allowance; libpq gets
    // the addresses beside the names, unless the string gave them already.
    std::string adresses;
    adresses_.clear();
    if (!hotes_.empty()) {
        try {
            adresses = resolution::adresses(hotes_, echeance);
            adresses_ = adresses;
        } catch (const std::runtime_error& e) {
            panne(e.what());
        }
    }
    // The player's string first, expanded; then what the game needs whatever
    // it says: its texts are UTF-8, its session's settings its own.
    const char* const cles[] = {"dbname",   "client_encoding", "fallback_application_name",
                                "options",  "keepalives",      "keepalives_idle",
                                "keepalives_interval", "keepalives_count",
                                adresses.empty() ? nullptr : "hostaddr", nullptr};
    const char* const valeurs[] = {connexion_.c_str(), "UTF8", "zentiro", options_session,
                                   "1", "5", "2", "2", adresses.c_str(), nullptr};
    conn_ = pq::PQconnectStartParams(cles, valeurs, 1);
    if (!conn_ || pq::PQstatus(conn_) == CONNECTION_BAD)
        panne_connexion();
    PostgresPollingStatusType etat = PGRES_POLLING_WRITING;
    for (;;) {
        if (etat == PGRES_POLLING_OK) break;
        if (etat == PGRES_POLLING_FAILED) panne_connexion();
        attendre(etat == PGRES_POLLING_READING, etat == PGRES_POLLING_WRITING);
        etat = pq::PQconnectPoll(conn_);
    }
    if (pq::PQsetnonblocking(conn_, 1) != 0)
        panne_connexion();
    // The server's notices ("skipping", warnings) are not the player's
    // business; libpq would print them on stderr.
    pq::PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
}

// Sends one statement and gathers its answer without ever blocking. Returns
// null when the connection broke (the caller says why and drops it);
// otherwise the answer, the first failing one when the text held several
// statements.
MoteurServeur::Reponse MoteurServeur::envoyer(const char* texte, const Parametres* p) {
    const int envoye =
        p ? pq::PQsendQueryParams(conn_, texte, p->n, p->types, p->valeurs, p->longueurs,
                                  p->formats, 1)
          : pq::PQsendQuery(conn_, texte);
    if (!envoye)
        return nullptr;
    for (;;) {
        const int reste = pq::PQflush(conn_);
        if (reste == 0) break;
        if (reste < 0) return nullptr;
        attendre(true, true);
        if (!pq::PQconsumeInput(conn_)) return nullptr;
    }
    // From here the server has the whole request: for a write, a step that
    // gives up no longer knows whether it was stored.
    message_parti_ = issue_comptee_;
    Reponse garde;
    for (;;) {
        while (pq::PQisBusy(conn_)) {
            attendre(true, false);
            if (!pq::PQconsumeInput(conn_)) return nullptr;
        }
        Reponse r(pq::PQgetResult(conn_));
        if (!r) break;
        const auto etat = pq::PQresultStatus(r.get());
        const bool echec = etat != PGRES_COMMAND_OK && etat != PGRES_TUPLES_OK;
        if (!garde || (echec && (pq::PQresultStatus(garde.get()) == PGRES_COMMAND_OK ||
                                 pq::PQresultStatus(garde.get()) == PGRES_TUPLES_OK)))
            garde = std::move(r);
    }
    if (pq::PQstatus(conn_) == CONNECTION_BAD)
        return nullptr;
    message_parti_ = false;
    return garde;
}

// Reads what the server sent while the connection sat idle between steps. A
// server that shuts down sends a last notice, then closes: the notice is one
// read, the close the next. False once the connection turns out closed.
bool MoteurServeur::toujours_ouverte() {
    for (int lectures = 0; lectures < 4; ++lectures) {
        pollfd p{pq::PQsocket(conn_), POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0)
            return true;
        if (!pq::PQconsumeInput(conn_) || pq::PQstatus(conn_) == CONNECTION_BAD)
            return false;
    }
    return true;
}

// One statement, its answer checked. A connection kept from an earlier step
// may have been closed by the server since (a restart): what the server said
// before leaving is read first, and a closed connection replaced. When the
// first statement of a step still finds it broken, nothing of the step has
// run, so the statement is sent once more on a fresh connection; but never
// the record call once it was sent whole, which the server may have run.
MoteurServeur::Reponse MoteurServeur::executer(const char* texte, const Parametres* p) {
    if (conn_ && !en_transaction_ && !toujours_ouverte())
        couper();
    const bool reprise = conn_ && !en_transaction_;
    if (!conn_)
        connecter();
    Reponse r = envoyer(texte, p);
    if (!r && message_parti_)
        abandonner(raison_connexion());
    if (!r && reprise) {
        couper();
        connecter();
        r = envoyer(texte, p);
    }
    if (!r) {
        if (message_parti_) abandonner(raison_connexion());
        panne_connexion();
    }
    const auto etat = pq::PQresultStatus(r.get());
    if (etat != PGRES_COMMAND_OK && etat != PGRES_TUPLES_OK) {
        const char* code = pq::PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
        code_ = code ? code : "";
        const char* principal = pq::PQresultErrorField(r.get(), PG_DIAG_MESSAGE_PRIMARY);
        raison_ = une_ligne(principal ? principal : pq::PQresultErrorMessage(r.get()));
        panne(raison_);
    }
    return r;
}

// The board and its function, made here when they are missing and the
// role may (the schema part of scripts/assets/classement_serveur.sql, which
// gives no rights to anyone else); otherwise reported, with what the
// administrator should run. Several games starting at once on an empty
// server take turns on the text's advisory lock: each then finds what the
// first made.
void MoteurServeur::verifier_table() {
    Parametres aucun;
    auto creer = [&](const char* manque) {
        // A reader makes nothing, even where its role could.
        if (lecture_seule_)
            panne(std::string(manque) + " : l'administrateur doit lancer classement_serveur.sql");
        try {
            executer(creation_table_serveur);
        } catch (const ErreurClassement&) {
            if (!conn_) throw;
            panne(std::string(manque) + " et ce rôle ne peut pas la créer (" + raison_ +
                  ") : l'administrateur doit lancer classement_serveur.sql");
        }
    };
    Reponse r;
    try {
        code_.clear();
        r = executer(texte_forme, &aucun);
    } catch (const ErreurClassement&) {
        // Only a missing table is created; any other refusal stands.
        if (!conn_ || code_ != "42P01") throw;
        creer("la table players manque");
        r = executer(texte_forme, &aucun);
    }
    // Columns of other kinds would be misread: the table is reported, not
    // altered.
    const Oid types[5] = {pq::PQftype(r.get(), 0), pq::PQftype(r.get(), 1),
                          pq::PQftype(r.get(), 2), pq::PQftype(r.get(), 3),
                          pq::PQftype(r.get(), 4)};
    if (!type_texte_ok(types[0]) || !type_entier_ok(types[1]) || !type_entier_ok(types[2]) ||
        !type_reel_ok(types[3]) || !type_reel_ok(types[4]))
        panne("la table players n'a pas les colonnes attendues (Pseudo texte, CiblesTouchées et "
              "ClicsRatés entiers, CiblesParSec et Score réels)");
    const Reponse f = executer(texte_fonction, &aucun);
    if (pq::PQntuples(f.get()) == 1 && *pq::PQgetvalue(f.get(), 0, 0) == 0)
        creer("la fonction enregistrer_partie manque (classement d'une version précédente)");
    verifier_chronologie();
}

// A board of the previous version has the function without the timing.
// The game brings it up to date when its role may; otherwise it still
// records rounds, without their timing, and says so at each round.
void MoteurServeur::verifier_chronologie() {
    Parametres aucun;
    auto present = [&] {
        const Reponse f = executer(texte_fonction_chronologie, &aucun);
        return pq::PQntuples(f.get()) == 1 && *pq::PQgetvalue(f.get(), 0, 0) != 0;
    };
    if (present()) return;
    if (lecture_seule_) {
        avec_chronologie_ = false;
        return;
    }
    try {
        executer(creation_table_serveur);
    } catch (const ErreurClassement&) {
        if (!conn_) throw;
    }
    avec_chronologie_ = present();
}

void MoteurServeur::classement(Rappel<void(const LigneLue&)> ligne) {
    Parametres aucun;
    const Reponse r = executer(texte_classement.c_str(), &aucun);
    LigneLue lue;
    const int n = pq::PQntuples(r.get());
    for (int i = 0; i < n; ++i) {
        lue.lire(r.get(), i, 5);
        ligne(lue);
    }
}

void MoteurServeur::noms(Noms lesquels, Rappel<void(std::string_view)> nom) {
    Parametres aucun;
    const Reponse r =
        executer(lesquels == Noms::liste ? texte_liste_noms.c_str() : texte_tous_les_noms.c_str(),
                 &aucun);
    const int n = pq::PQntuples(r.get());
    for (int i = 0; i < n; ++i)
        nom(std::string_view(pq::PQgetvalue(r.get(), i, 0),
                             std::size_t(pq::PQgetlength(r.get(), i, 0))));
}

void MoteurServeur::scores(const std::string& pseudo, bool premier_seul,
                           Rappel<void(const LigneLue&)> ligne) {
    Parametres p;
    p.texte(pseudo);
    const Reponse r = executer(texte_score.c_str(), &p);
    LigneLue lue;
    const int n = premier_seul ? std::min(1, pq::PQntuples(r.get())) : pq::PQntuples(r.get());
    for (int i = 0; i < n; ++i) {
        lue.lire(r.get(), i, 1);
        ligne(lue);
    }
}

// A write outside the record step is still its own transaction, committed
// before returning: a step that gives up while the write waits then drops a
// transaction the server rolls back, never a write that lands later.
int MoteurServeur::ecrire(const char* texte, const Parametres& p) {
    const bool seule = !en_transaction_;
    if (seule) {
        executer("BEGIN");
        en_transaction_ = true;
    }
    try {
        const Reponse r = executer(texte, &p);
        const int n = std::atoi(pq::PQcmdTuples(r.get()));
        if (seule) valider();
        return n;
    } catch (...) {
        if (seule) annuler();
        throw;
    }
}

int MoteurServeur::inserer(const std::string& pseudo, long long hit, long long miss,
                           double hps, double score) {
    Parametres p;
    p.texte(pseudo).entier(hit).entier(miss).reel(hps).reel(score);
    return ecrire(texte_insertion.c_str(), p);
}

int MoteurServeur::mettre_a_jour(long long hit, long long miss, double hps, double score,
                                 const std::string& pseudo) {
    Parametres p;
    p.entier(hit).entier(miss).reel(hps).reel(score).texte(pseudo);
    return ecrire(texte_mise_a_jour.c_str(), p);
}

std::optional<bool> MoteurServeur::enregistrer(const std::string& pseudo, long long hit,
                                               long long miss, double hps, double score,
                                               std::string_view chronologie) {
    Parametres p;
    p.texte(pseudo).entier(hit).entier(miss).reel(hps).reel(score);
    if (avec_chronologie_) p.texte(chronologie);
    issue_comptee_ = true;
    Reponse r;
    try {
        r = executer(avec_chronologie_ ? texte_enregistrer_chronologie : texte_enregistrer, &p);
    } catch (...) {
        issue_comptee_ = false;
        throw;
    }
    issue_comptee_ = false;
    if (pq::PQntuples(r.get()) != 1 || pq::PQgetisnull(r.get(), 0, 0))
        panne("réponse inattendue de enregistrer_partie");
    return *pq::PQgetvalue(r.get(), 0, 0) != 0;
}

void MoteurServeur::commencer() {
    try {
        executer(texte_debut);
        en_transaction_ = true;
    } catch (...) {
        // BEGIN may have run before the lock was refused.
        en_transaction_ = conn_ != nullptr;
        annuler();
        throw;
    }
}

void MoteurServeur::valider() {
    const Reponse r = executer("COMMIT");
    en_transaction_ = false;
    // A transaction the server had already failed answers COMMIT with
    // ROLLBACK, and no error.
    if (std::strcmp(pq::PQcmdStatus(r.get()), "COMMIT") != 0)
        panne("transaction annulée par le serveur");
}

void MoteurServeur::annuler() noexcept {
    if (conn_ && en_transaction_) {
        try {
            executer("ROLLBACK");
        } catch (...) {
            // The connection is then dropped, which rolls back as well.
            couper();
        }
    }
    en_transaction_ = false;
}

void LigneLue::lire(const pg_result* res, int ligne, int colonnes) {
    for (int c = 0; c < colonnes; ++c) {
        if (pq::PQgetisnull(res, ligne, c)) {
            genres_[c] = Nul;
            textes_[c] = {};
            continue;
        }
        const char* p = pq::PQgetvalue(res, ligne, c);
        const int n = pq::PQgetlength(res, ligne, c);
        switch (pq::PQftype(res, c)) {
        case type_int8:
        case type_int4:
        case type_int2: {
            // Sign-extended from the column's width.
            const int bits = n * 8;
            const std::uint64_t v = grand_boutiste(p, n);
            genres_[c] = Entier;
            nombres_[c].entier =
                bits >= 64 ? static_cast<long long>(v)
                           : static_cast<long long>(v << (64 - bits)) >> (64 - bits);
            break;
        }
        case type_float8:
            genres_[c] = Reel;
            nombres_[c].reel = std::bit_cast<double>(grand_boutiste(p, 8));
            break;
        case type_float4:
            genres_[c] = Reel;
            nombres_[c].reel =
                std::bit_cast<float>(static_cast<std::uint32_t>(grand_boutiste(p, 4)));
            break;
        case type_bool:
            genres_[c] = Entier;
            nombres_[c].entier = *p != 0;
            break;
        default:
            genres_[c] = Texte;
            textes_[c] = std::string_view(p, std::size_t(n));
        }
    }
}

bool MoteurServeur::parties(const std::string& pseudo,
                            Rappel<void(const PartieHistorique&)> partie) {
    Parametres p;
    p.texte(pseudo);
    const Reponse r = executer(texte_parties, &p);
    // The function's columns have fixed types (classement_serveur.sql); a
    // column of another type is a function changed by hand.
    const Oid attendus[8] = {type_int8, type_texte, type_int8,   type_int8,
                             type_float8, type_float8, type_bool, type_texte};
    if (pq::PQnfields(r.get()) != 8) panne("réponse inattendue de parties_de");
    for (int c = 0; c < 8; ++c)
        if (pq::PQftype(r.get(), c) != attendus[c]) panne("réponse inattendue de parties_de");
    PartieHistorique h;
    h.pseudo = pseudo;
    const int n = pq::PQntuples(r.get());
    auto nul = [&](int i, int c) { return pq::PQgetisnull(r.get(), i, c) != 0; };
    auto brut = [&](int i, int c) { return pq::PQgetvalue(r.get(), i, c); };
    auto texte = [&](int i, int c) {
        return nul(i, c) ? std::string()
                         : std::string(brut(i, c), std::size_t(pq::PQgetlength(r.get(), i, c)));
    };
    for (int i = 0; i < n; ++i) {
        h.defaut.clear();
        for (int c : {0, 2, 3, 4, 5, 6})
            if (nul(i, c)) h.defaut = "valeur absente";
        h.numero = nul(i, 0) ? 0 : static_cast<long long>(grand_boutiste(brut(i, 0), 8));
        h.moment = texte(i, 1);
        h.touchees = nul(i, 2) ? 0 : static_cast<long long>(grand_boutiste(brut(i, 2), 8));
        h.ratees = nul(i, 3) ? 0 : static_cast<long long>(grand_boutiste(brut(i, 3), 8));
        h.hps = nul(i, 4) ? 0 : std::bit_cast<double>(grand_boutiste(brut(i, 4), 8));
        h.score = nul(i, 5) ? 0 : std::bit_cast<double>(grand_boutiste(brut(i, 5), 8));
        h.record = !nul(i, 6) && *brut(i, 6) != 0;
        h.chronologie = texte(i, 7);
        partie(h);
    }
    return true;
}
