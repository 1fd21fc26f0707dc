// SPDX-License-Identifier: GPL-3.0-or-later
// A whole round in the real window, with short pauses.
#include "commun/environnement.h"
#include "commun/lecture_canevas.h"
#include "commun/partie_vue.h"
#include "round/fils.h"
#include "round/partie.h"
#include "systeme/fermeture.h"
#include "ui/widgets.h"

#include <QLabel>
#include <QTest>

#include <atomic>
#include <thread>

using essai::attendre_que;

// Readable failures for click-log entries.
static void PrintTo(const Position& p, std::ostream* os) { *os << texte(p); }
static void PrintTo(Issue i, std::ostream* os) { *os << texte(i); }

namespace {

// What the play canvas was told, in order ("+3", "-3", "*", ...).
struct Espion {
    std::vector<QString> ops;
    void brancher() {
        canvas_cible->trace = [this](const QString& s) { ops.push_back(s); };
    }
    std::vector<QString> textes_dessines() const {
        std::vector<QString> r;
        for (const auto& o : ops)
            if (o.startsWith('+')) r.push_back(o.mid(1));
        return r;
    }
};

void presser(int x, int y) { essai::presser(QPoint(x, y)); }

// The launch of the game, keeping a hold on the round: once the result is
// handed over, the round object itself is the only place where a late press
// could still leave a trace.
std::shared_ptr<partie> lancer_manche(const std::string& nom) {
    auto p = std::make_shared<partie>(nom, 100, 0, 0, 0, 0, 0, 0, JournalClics{});
    lancer_fil([p] { p->démarage_partie(); });
    return p;
}

// A place on the play canvas well away from the target, above the name label.
QPoint loin_de(const QRectF& c) {
    return QPoint(c.left() >= 640 ? 5 : 1275, c.top() >= 360 ? 5 : 600);
}

class Manche : public essai::EnvJeu {};

}  // namespace

TEST_F(Manche, NombresDansLOrdreEtFinDeManche) {
    Espion espion;
    espion.brancher();
    lancer_partie("bob");
    ASSERT_TRUE(attendre_que([&] { return remis().size() == 1; }));

    std::vector<QString> attendu = {"3", "2", "1"};
    for (int c = 100; c >= 0; --c) attendu.push_back(QString::number(c));
    attendu.push_back("TEMPS ÉCOULÉ");
    EXPECT_EQ(espion.textes_dessines(), attendu);

    // 1 goes and 100 comes with nothing in between; 0 goes with everything
    // else, then "TEMPS ÉCOULÉ" stands alone and is cleared in its turn.
    const auto& ops = espion.ops;
    auto un = std::find(ops.begin(), ops.end(), QString("-1"));
    ASSERT_NE(un, ops.end());
    EXPECT_EQ(*std::next(un), "+100");
    const std::vector<QString> fin(ops.end() - 4, ops.end());
    EXPECT_EQ(fin, (std::vector<QString>{"+0", "*", "+TEMPS ÉCOULÉ", "*"}));
    EXPECT_EQ(essai::nombre(*canvas_cible), 0u);
    EXPECT_EQ(nom_joueur, nullptr);

    const ResultatManche r = remis()[0];
    EXPECT_EQ(r.Pseudo, "bob");
    EXPECT_EQ(r.touché, 0);
    EXPECT_EQ(r.raté, 0);
    EXPECT_TRUE(r.stats.empty());
}

TEST_F(Manche, ToucheRateEtJournal) {
    // Long enough ticks that the round cannot end while we click.
    rythme().tic = std::chrono::milliseconds(60);
    const auto p = lancer_manche("émile");

    // During the countdown there is no handler: a press changes nothing.
    ASSERT_TRUE(attendre_que([] { return nom_joueur != nullptr; }));
    presser(5, 5);
    ASSERT_TRUE(attendre_que([] { return essai::cible().has_value(); }));

    // Hits on two opposite corners of the hit zone, edges included.
    QRectF c = *essai::cible();
    const QPoint coin1(int(c.left()), int(c.top()));
    presser(coin1.x(), coin1.y());
    ASSERT_NE(*essai::cible(), c) << "a hit moves the target";
    c = *essai::cible();
    const QPoint coin2(int(c.right()), int(c.bottom()));
    presser(coin2.x(), coin2.y());
    c = *essai::cible();

    // One pixel outside the zone is a miss, and the target stays.
    const QPoint dehors = c.left() >= 1 ? QPoint(int(c.left()) - 1, int(c.top()))
                                        : QPoint(int(c.right()) + 1, int(c.top()));
    presser(dehors.x(), dehors.y());
    EXPECT_EQ(*essai::cible(), c);

    // The same place again: counted again, one log entry, latest outcome.
    presser(dehors.x(), dehors.y());

    // A press on the name label reaches the label, not the play canvas.
    QTest::mouseClick(nom_joueur, Qt::LeftButton, {}, QPoint(3, 3));

    ASSERT_TRUE(attendre_que([&] { return remis().size() == 1; }));
    const ResultatManche r = remis()[0];
    EXPECT_EQ(r.touché, 2);
    EXPECT_EQ(r.raté, 2);
    ASSERT_EQ(r.stats.size(), 3u);
    EXPECT_EQ(r.stats.entrees()[0], (JournalClics::Entree{{coin1.x(), coin1.y()}, Issue::touché}));
    EXPECT_EQ(r.stats.entrees()[1], (JournalClics::Entree{{coin2.x(), coin2.y()}, Issue::touché}));
    EXPECT_EQ(r.stats.entrees()[2],
              (JournalClics::Entree{{dehors.x(), dehors.y()}, Issue::raté}));

    // After the hand-over the old round's handler is still installed: a
    // press, a miss if it were judged, changes nothing in that round.
    const std::size_t entrees = p->stats.size();
    presser(loin_de(c).x(), loin_de(c).y());
    EXPECT_EQ(p->touché, 2);
    EXPECT_EQ(p->raté, 2);
    EXPECT_EQ(p->stats.size(), entrees);
}

TEST_F(Manche, PressionsPendantTempsEcouleIgnorees) {
    // "TEMPS ÉCOULÉ" stands long enough for the presses below; the round
    // itself is short.
    rythme() = Rythme{std::chrono::milliseconds(800), std::chrono::milliseconds(30)};
    bool temps_ecoule = false, efface = false;
    canvas_cible->trace = [&](const QString& op) {
        if (op == "+TEMPS ÉCOULÉ") temps_ecoule = true;
        else if (temps_ecoule && op == "*") efface = true;
    };
    const auto p = lancer_manche("bob");
    ASSERT_TRUE(attendre_que([] { return essai::cible().has_value(); }));

    // One hit and one miss while the round plays.
    const QRectF c = *essai::cible();
    const QPoint touche(int(c.center().x()), int(c.center().y()));
    presser(touche.x(), touche.y());
    const QPoint rate = loin_de(*essai::cible());
    presser(rate.x(), rate.y());
    ASSERT_EQ(p->touché, 1);
    ASSERT_EQ(p->raté, 1);

    // Time is up: presses at both logged places, judged they would be a miss
    // (or a hit) and would rewrite the entries or count again.
    ASSERT_TRUE(attendre_que([&] { return temps_ecoule; }));
    for (int i = 0; i < 2; ++i) {
        presser(touche.x(), touche.y());
        presser(rate.x(), rate.y());
    }
    ASSERT_FALSE(efface) << "the presses came after \"TEMPS ÉCOULÉ\" was gone";
    // And no new target came up.
    EXPECT_FALSE(essai::cible().has_value());

    ASSERT_TRUE(attendre_que([&] { return remis().size() == 1; }));
    const ResultatManche r = remis()[0];
    EXPECT_EQ(r.touché, 1);
    EXPECT_EQ(r.raté, 1);
    EXPECT_EQ(r.stats.entrees(),
              (std::vector<JournalClics::Entree>{{{touche.x(), touche.y()}, Issue::touché},
                                                 {{rate.x(), rate.y()}, Issue::raté}}));
}

TEST_F(Manche, TouchepuisRateAuMemeEndroit) {
    rythme().tic = std::chrono::milliseconds(60);
    lancer_partie("bob");
    ASSERT_TRUE(attendre_que([] { return essai::cible().has_value(); }));
    const QRectF c = *essai::cible();
    const QPoint p(int(c.center().x()), int(c.center().y()));
    presser(p.x(), p.y());
    // The new target may cover the same place; then the press is a hit
    // again, so press until one misses.
    int touches = 1;
    while (dans_cible(Cible{int(essai::cible()->left()), int(essai::cible()->top()),
                            int(essai::cible()->right()), int(essai::cible()->bottom())},
                      p.x(), p.y())) {
        presser(p.x(), p.y());
        ++touches;
    }
    presser(p.x(), p.y());
    ASSERT_TRUE(attendre_que([&] { return remis().size() == 1; }));
    const ResultatManche r = remis()[0];
    EXPECT_EQ(r.touché, touches);
    EXPECT_EQ(r.raté, 1);
    ASSERT_EQ(r.stats.size(), 1u);
    EXPECT_EQ(r.stats.entrees()[0].second, Issue::raté);
}

TEST_F(Manche, FinDeTempsEtClicsNeSeMelentPas) {
    // Misses at ever new places while the round ends: each press is either
    // wholly judged (counted and logged) or wholly ignored.
    lancer_partie("bob");
    ASSERT_TRUE(attendre_que([] { return essai::cible().has_value(); }));
    // From (1, 0): QTest reads the point (0, 0) as "the widget's centre",
    // where the target may stand.
    int n = 1;
    while (remis().empty() && n < 100000) {
        const int x = n % 1280, y = (n / 1280) % 720;
        auto c = essai::cible();
        if (!c || !c->adjusted(-1, -1, 1, 1).contains(QPointF(x, y))) presser(x, y);
        ++n;
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(attendre_que([&] { return remis().size() == 1; }));
    const ResultatManche r = remis()[0];
    EXPECT_GT(r.raté, 0);
    EXPECT_EQ(std::size_t(r.raté), r.stats.size());
}

TEST_F(Manche, DeuxManchesRepartentDeZero) {
    rythme().tic = std::chrono::milliseconds(5);
    lancer_partie("bob");
    ASSERT_TRUE(attendre_que([] { return essai::cible().has_value(); }));
    presser(int(essai::cible()->left()), int(essai::cible()->top()));
    ASSERT_TRUE(attendre_que([&] { return remis().size() == 1; }));
    lancer_partie("bob");
    ASSERT_TRUE(attendre_que([&] { return remis().size() == 2; }));
    EXPECT_EQ(remis()[0].touché, 1);
    EXPECT_EQ(remis()[1].touché, 0);
    EXPECT_EQ(remis()[1].raté, 0);
    EXPECT_TRUE(remis()[1].stats.empty());
}

// Closing the window at each stage of a round stops it where it is.
class FermetureEnCours : public essai::EnvJeu,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(FermetureEnCours, PlusRienApresLaFermeture) {
    const QString moment = GetParam();
    rythme().seconde = std::chrono::milliseconds(200);
    rythme().tic = std::chrono::milliseconds(20);
    std::atomic<int> apres{0};
    std::atomic<bool> fermee{false};
    canvas_cible->trace = [&](const QString& op) {
        if (fermee) ++apres;
        if (op == "+" + moment) {
            arretson();  // on the UI thread, from inside the drawing step
            fermee = true;
        }
    };
    lancer_partie("bob");
    ASSERT_TRUE(attendre_que([&] { return fermee.load(); }));
    attendre_fils();  // hangs here if a worker were left waiting
    essai::laisser_tourner(std::chrono::milliseconds(50));
    EXPECT_EQ(apres, 0);
    EXPECT_TRUE(remis().empty());
    EXPECT_TRUE(systeme::ferme());
}

INSTANTIATE_TEST_SUITE_P(Etapes, FermetureEnCours,
                         ::testing::Values("2", "57", "TEMPS ÉCOULÉ"));

TEST_F(Manche, DesPasLentsNAllongentPasLaManche) {
    // Each number's drawing takes half a tick, as on a machine busy with
    // other work: from the 3 to the time-up the round still lasts its
    // schedule, 3 countdown steps and 100 ticks, the lateness of each step
    // taken out of its own pause. Paused after each drawing instead, it
    // would last half as long again (3.12 s).
    rythme() = Rythme{std::chrono::milliseconds(30), std::chrono::milliseconds(20)};
    std::chrono::steady_clock::time_point debut, fin;
    canvas_cible->trace = [&](const QString& op) {
        if (!op.startsWith('+') || op == "+TEMPS ÉCOULÉ") return;
        const auto t = std::chrono::steady_clock::now();
        // The countdown's 3, not the tick's.
        if (op == "+3" && debut == std::chrono::steady_clock::time_point{}) debut = t;
        if (op == "+0") fin = t;
        else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    lancer_partie("bob");
    ASSERT_TRUE(attendre_que([&] { return remis().size() == 1; }, std::chrono::seconds(30)));
    EXPECT_GE(fin - debut, std::chrono::milliseconds(2090));
    EXPECT_LT(fin - debut, std::chrono::milliseconds(2600));
}

TEST_F(Manche, VraieDuree) {
    // One round at the real pace: time is never up before its schedule, 13 s
    // after the countdown's 3 was drawn, and "TEMPS ÉCOULÉ" stands 1 s.
    rythme() = Rythme{};
    std::chrono::steady_clock::time_point debut, fin, efface;
    canvas_cible->trace = [&](const QString& op) {
        const auto t = std::chrono::steady_clock::now();
        // The countdown's 3, not the tick's.
        if (op == "+3" && debut == std::chrono::steady_clock::time_point{}) debut = t;
        if (op == "+TEMPS ÉCOULÉ") fin = t;
        if (op == "*" && fin != std::chrono::steady_clock::time_point{}) efface = t;
    };
    lancer_partie("bob");
    ASSERT_TRUE(attendre_que([&] { return remis().size() == 1; }, std::chrono::seconds(30)));
    EXPECT_GE(fin - debut, std::chrono::seconds(13));
    EXPECT_GE(efface - fin, std::chrono::seconds(1));
}
