// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A throwaway PostgreSQL cluster for one test program (serveur_pg.sh makes
// it), and a plain libpq connection of the test's own to stage tables, locks
// and rows the way another program would.
#include <arpa/inet.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// Why a TCP connection to 127.0.0.1 cannot be made here, or "" when it can.
// A build in a network namespace of its own may have its loopback down:
// every connection to it then fails with "Network is unreachable", and
// the tests that need one say they are skipped rather than fail.
inline std::string boucle_locale_injoignable() {
    const int ecoute = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    std::string raison;
    if (ecoute == -1 || client == -1 || bind(ecoute, reinterpret_cast<sockaddr*>(&a), n) != 0 ||
        listen(ecoute, 1) != 0 || getsockname(ecoute, reinterpret_cast<sockaddr*>(&a), &n) != 0 ||
        connect(client, reinterpret_cast<sockaddr*>(&a), n) != 0)
        raison = std::string("127.0.0.1 injoignable en TCP : ") + std::strerror(errno);
    if (ecoute != -1) close(ecoute);
    if (client != -1) close(client);
    return raison;
}

class ServeurEssai {
public:
    ServeurEssai() {
        std::unique_ptr<FILE, int (*)(FILE*)> f(
            popen((std::string("bash ") + ZENTIRO_SERVEUR_PG + " creer " + std::to_string(getpid()))
                      .c_str(),
                  "r"),
            pclose);
        char ligne[512] = {};
        if (!f || !std::fgets(ligne, sizeof ligne, f.get()))
            throw std::runtime_error("serveur de test impossible à créer");
        std::istringstream(ligne) >> dossier_ >> port_;
    }
    ~ServeurEssai() { script("detruire"); }
    ServeurEssai(const ServeurEssai&) = delete;
    ServeurEssai& operator=(const ServeurEssai&) = delete;

    // One cluster for the whole test program, made at first use.
    static ServeurEssai& commun() {
        static ServeurEssai s;
        return s;
    }

    // Through the Unix socket, as a given role, to a given database.
    std::string connexion(const std::string& role = "postgres",
                          const std::string& base = "zentiro") const {
        return "host=" + dossier_ + " port=" + port_ + " dbname=" + base + " user=" + role;
    }
    // Over the loopback, as a machine of a computer room would.
    std::string connexion_tcp(const std::string& role = "postgres") const {
        return "postgresql://" + role + "@127.0.0.1:" + port_ + "/zentiro";
    }
    const std::string& port() const { return port_; }
    // The folder of its Unix socket, for psql's -h.
    const std::string& dossier() const { return dossier_; }

    void arreter() const { script("arreter"); }
    void demarrer() const { script("demarrer"); }

private:
    void script(const char* quoi) const {
        const std::string commande =
            std::string("bash ") + ZENTIRO_SERVEUR_PG + " " + quoi + " " + dossier_;
        if (std::system(commande.c_str()) != 0 && std::string(quoi) != "detruire")
            throw std::runtime_error(commande);
    }

    std::string dossier_, port_;
};

// A blocking connection of the test's own.
class ConnexionEssai {
public:
    explicit ConnexionEssai(const std::string& connexion) : c_(PQconnectdb(connexion.c_str())) {
        if (PQstatus(c_) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(c_));
        PQsetNoticeProcessor(c_, [](void*, const char*) {}, nullptr);
    }
    ~ConnexionEssai() { PQfinish(c_); }
    ConnexionEssai(const ConnexionEssai&) = delete;
    ConnexionEssai& operator=(const ConnexionEssai&) = delete;

    // Runs `sql` (several statements allowed) and returns the last one's
    // rows as text, NULL as "NULL"; throws with the server's words.
    // A connection the server closed (a test restarted it) is made again.
    std::vector<std::vector<std::string>> sql(const std::string& sql) {
        std::unique_ptr<PGresult, void (*)(PGresult*)> r(PQexec(c_, sql.c_str()), PQclear);
        if (PQstatus(c_) == CONNECTION_BAD) {
            PQreset(c_);
            r.reset(PQexec(c_, sql.c_str()));
        }
        const auto etat = PQresultStatus(r.get());
        if (etat != PGRES_TUPLES_OK && etat != PGRES_COMMAND_OK)
            throw std::runtime_error(sql + " : " + PQresultErrorMessage(r.get()));
        std::vector<std::vector<std::string>> lignes;
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            lignes.emplace_back();
            for (int j = 0; j < PQnfields(r.get()); ++j)
                lignes.back().push_back(PQgetisnull(r.get(), i, j) ? "NULL"
                                                                   : PQgetvalue(r.get(), i, j));
        }
        return lignes;
    }
    PGconn* pg() const { return c_; }

private:
    PGconn* c_;
};
