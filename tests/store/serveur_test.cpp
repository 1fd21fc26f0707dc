// SPDX-License-Identifier: GPL-3.0-or-later
// What only the server store meets: other machines recording at the same
// moment, a server that stops or refuses, another connection's lock, and the
// table an administrator prepared.
#include "commun/serveur_pg.h"
#include "results/record.h"
#include "store/classement.h"
#include "ui/pont.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <barrier>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono;
using Lignes = std::vector<std::vector<std::string>>;

ServeurEssai& serveur() { return ServeurEssai::commun(); }

ConnexionEssai& administrateur() {
    static ConnexionEssai c(serveur().connexion());
    return c;
}

// A fresh table for each test, made by the game's own store.
class Serveur : public testing::Test {
protected:
    void SetUp() override {
        administrateur().sql("DROP TABLE IF EXISTS players");
        base.ouvrir_serveur(serveur().connexion());
    }
    Lignes lignes() { return administrateur().sql("SELECT * FROM players ORDER BY Pseudo"); }

    Classement base;
    Curseur curseur{base};
};

// The message of the store's error, or "" when `f` did not throw it.
template <class F>
std::string erreur(F f) {
    try {
        f();
    } catch (const ErreurClassement& e) {
        return e.what();
    }
    return "";
}

TEST_F(Serveur, DeuxMachinesEnregistrentLeMemeNomEnMemeTemps) {
    // Two games, two connections, the same name at the same moment, many
    // times over. The better round is kept; the better one is announced
    // only when it beat what was stored when its step ran, the worse one
    // only when it ran first; no step fails on the name's key.
    if (const auto pourquoi = boucle_locale_injoignable(); !pourquoi.empty())
        GTEST_SKIP() << "la seconde machine passe par la boucle locale ; " << pourquoi;
    Classement autre;
    autre.ouvrir_serveur(serveur().connexion_tcp());
    Curseur curseur2(autre);
    for (int tour = 0; tour < 30; ++tour) {
        const std::string nom = std::string("même") + char('a' + tour % 26) + char('a' + tour / 26);
        const bool existant = tour % 2 == 1;
        if (existant)
            curseur.insertion_record(nom, 1, 0, 0.1, 5.0);
        std::barrier depart(2);
        bool record_bas = false, record_haut = false;
        std::string echec_bas;
        std::thread bas([&] {
            depart.arrive_and_wait();
            echec_bas = erreur([&] { record_bas = etape_record(curseur, nom, 10, 0, 1.0, 10.0); });
        });
        depart.arrive_and_wait();
        const std::string echec_haut =
            erreur([&] { record_haut = etape_record(curseur2, nom, 15, 0, 1.5, 22.5); });
        bas.join();
        SCOPED_TRACE(nom);
        ASSERT_EQ(echec_bas + echec_haut, "");
        EXPECT_EQ(curseur.requete_scores(nom), std::vector<Valeur>{22.5});
        // The better round beats the stored 5.0, or the worse one's 10.0,
        // whichever it met; it is only a first round when it came first.
        if (existant) {
            EXPECT_TRUE(record_haut);
        }
        // The worse one can only have been a record if it came first, on a
        // stored 5.0; then the better one beat it too.
        if (record_bas) {
            EXPECT_TRUE(existant && record_haut);
        }
    }
}

TEST_F(Serveur, ServeurArreteEntreDeuxEtapesPuisRevenu) {
    curseur.insertion_record("avant", 20, 0, 2.0, 40.0);
    serveur().arreter();
    const auto debut = steady_clock::now();
    const std::string e = erreur([&] { curseur.requete_classement(); });
    EXPECT_LT(steady_clock::now() - debut, seconds(6));
    // One line, naming the server.
    EXPECT_NE(e.find("serveur " + std::string("/tmp/")), std::string::npos) << e;
    EXPECT_EQ(e.find('\n'), std::string::npos) << e;
    EXPECT_THROW(etape_record(curseur, "pendant", 1, 0, 0.1, 0.1), ErreurClassement);
    serveur().demarrer();
    // The next step connects again by itself, and nothing was half written.
    EXPECT_FALSE(etape_record(curseur, "après", 13, 4, 1.3, 14.3));
    EXPECT_EQ(curseur.requete_liste_noms(), (std::vector<std::string>{"après", "avant"}));
}

TEST_F(Serveur, ServeurRedemarreLaConnexionGardeeEstRemplacee) {
    // The server restarted while the game sat on its title screen: the old
    // connection is dead, and the next step works on a new one at once.
    curseur.insertion_record("avant", 20, 0, 2.0, 40.0);
    serveur().arreter();
    serveur().demarrer();
    EXPECT_EQ(curseur.requete_liste_noms(), std::vector<std::string>{"avant"});
    EXPECT_TRUE(etape_record(curseur, "avant", 30, 0, 3.0, 90.0));
}

// A port where something accepts connections and never answers.
class Muet {
public:
    Muet() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a), n) != 0 || listen(fd_, 4) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            throw std::runtime_error("socket muette");
        port_ = ntohs(a.sin_port);
    }
    ~Muet() { close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST(ServeurOuverture, RefusAuDemarrage) {
    // Each start-up failure: one line that says why, and never a password.
    Muet muet;
    // The cases over TCP need the loopback; the others run without it.
    const std::string sans_boucle = boucle_locale_injoignable();
    const struct {
        std::string connexion;
        std::string raison;
        bool tcp = false;
    } cas[] = {
        {serveur().connexion("sansdroit"), "pg_hba.conf rejects connection"},
        {serveur().connexion("mdp"), "no password supplied"},
        {serveur().connexion("mdp") + " password=faux-secret", "password authentication failed"},
        {serveur().connexion("postgres", "absente"), "database \"absente\" does not exist"},
        {"host=127.0.0.1 port=1 dbname=zentiro", "Connection refused", true},
        {"postgresql://127.0.0.1:" + std::to_string(muet.port()) + "/zentiro?sslmode=disable",
         "pas de réponse du serveur dans le délai de 5 s", true},
        {"host=127.0.0.1 password", "chaîne de connexion illisible"},
    };
    int sautes = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.connexion);
        if (c.tcp && !sans_boucle.empty()) {
            ++sautes;
            continue;
        }
        Classement base;
        const auto debut = steady_clock::now();
        const std::string e = erreur([&] { base.ouvrir_serveur(c.connexion); });
        EXPECT_LT(steady_clock::now() - debut, milliseconds(5600));
        EXPECT_NE(e.find(c.raison), std::string::npos) << e;
        EXPECT_EQ(e.find("secret"), std::string::npos) << e;
        EXPECT_EQ(e.find('\n'), std::string::npos) << e;
        EXPECT_THROW(Curseur(base).requete_liste_noms(), ErreurClassement);
    }
    // The right password is accepted.
    {
        Classement proprietaire;
        proprietaire.ouvrir_serveur(serveur().connexion());
    }
    administrateur().sql("GRANT SELECT, INSERT, UPDATE ON players TO mdp");
    Classement base;
    EXPECT_NO_THROW(base.ouvrir_serveur(serveur().connexion("mdp") + " password=mdp-essai"));
    if (sautes) GTEST_SKIP() << sautes << " cas par la boucle locale sautés ; " << sans_boucle;
}

// Another connection holds the table for `duree`, then lets it go.
class VerrouAutreConnexion {
public:
    explicit VerrouAutreConnexion(milliseconds duree) : c_(serveur().connexion()) {
        c_.sql("BEGIN; LOCK TABLE players IN ACCESS EXCLUSIVE MODE");
        fil_ = std::thread([this, duree] {
            std::this_thread::sleep_for(duree);
            c_.sql("COMMIT");
        });
    }
    ~VerrouAutreConnexion() { fil_.join(); }

private:
    ConnexionEssai c_;
    std::thread fil_;
};

TEST_F(Serveur, VerrouDUneAutreConnexion) {
    // Held 3 s: the step waits and records. Held 7 s: the server gives the
    // step's statement up before the game's 5 s, and says so; nothing lands
    // once the lock is gone.
    {
        const auto debut = steady_clock::now();
        VerrouAutreConnexion verrou(seconds(3));
        EXPECT_FALSE(etape_record(curseur, "patient", 20, 0, 2.0, 40.0));
        EXPECT_GE(steady_clock::now() - debut, milliseconds(2900));
    }
    {
        const auto debut = steady_clock::now();
        VerrouAutreConnexion verrou(seconds(7));
        const std::string e = erreur([&] { etape_record(curseur, "pressé", 20, 0, 2.0, 40.0); });
        const auto duree = steady_clock::now() - debut;
        EXPECT_NE(e.find("canceling statement due to"), std::string::npos) << e;
        EXPECT_GE(duree, milliseconds(4400));
        EXPECT_LT(duree, milliseconds(6000));
    }
    EXPECT_EQ(lignes(), (Lignes{{"patient", "20", "0", "2", "40"}}));
    EXPECT_EQ(curseur.requete_liste_noms(), std::vector<std::string>{"patient"});
}

TEST_F(Serveur, FermetureDuJeuPendantLAttente) {
    ui::ouvrir();
    const auto debut = steady_clock::now();
    {
        VerrouAutreConnexion verrou(seconds(2));
        std::thread fermeture([] {
            std::this_thread::sleep_for(milliseconds(200));
            ui::fermer();
        });
        const std::string e = erreur([&] { curseur.insertion_record("fermé", 1, 0, 0.1, 0.1); });
        EXPECT_LT(steady_clock::now() - debut, milliseconds(1000));
        EXPECT_NE(e.find("jeu fermé"), std::string::npos) << e;
        fermeture.join();
    }
    ui::ouvrir();
    // The lock is gone: the abandoned write was rolled back, not carried out.
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_TRUE(lignes().empty());
}

TEST(ServeurTable, ColonnesAutresSignaleesJamaisModifiees) {
    auto& a = administrateur();
    a.sql("DROP TABLE IF EXISTS players");
    const std::string table =
        "CREATE TABLE players (pseudo TEXT PRIMARY KEY, ciblestouchées INTEGER, "
        "clicsratés INTEGER, ciblesparsec REAL, score NUMERIC)";
    a.sql(table);
    const std::string forme = "SELECT column_name, data_type FROM information_schema.columns "
                              "WHERE table_name = 'players' ORDER BY ordinal_position";
    const Lignes avant = a.sql(forme);
    Classement base;
    const std::string e = erreur([&] { base.ouvrir_serveur(serveur().connexion()); });
    EXPECT_NE(e.find("n'a pas les colonnes attendues"), std::string::npos) << e;
    EXPECT_EQ(a.sql(forme), avant);

    a.sql("DROP TABLE players; CREATE TABLE players (nom TEXT)");
    const std::string e2 = erreur([&] { base.ouvrir_serveur(serveur().connexion()); });
    EXPECT_NE(e2.find("column \"pseudo\" does not exist"), std::string::npos) << e2;
    a.sql("DROP TABLE players");
}

} // namespace
