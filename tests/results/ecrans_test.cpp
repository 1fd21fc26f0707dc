// SPDX-License-Identifier: GPL-3.0-or-later
// The results screen and the click-path screen as the player sees them:
// figures, record notice, the path's items in their stacking order, and
// moving between the two screens.
#include "commun/capture.h"
#include "commun/acces.h"
#include "commun/lecture_canevas.h"
#include "resultats.h"

#include "results/calcul.h"
#include "store/classement.h"
#include "ui/couleurs.h"
#include "ui/polices.h"

#include <QDebug>
#include <QTest>

namespace {

using essai::attendre_que;
using essai::Element;

// Colours are compared as "#rrggbb" text, which makes a failure readable. Transparency is not part
// of that text.
QString nom(const QColor& c) { return c.name(); }

// x and y are the centre of the text, not a corner. The strings are only pointed to, so whatever
// owns them must outlive the check.
struct TexteAttendu {
    const char* texte;
    const char* police;
    const char* couleur;
    double x, y;
};

// The fatal check on the kind leaves this helper only, not the calling test, and keeps the text
// fields from being compared on a disc or a line. The position is checked at the centre, so the
// width of the text does not matter.
void verifier_texte(const Element& e, const TexteAttendu& a) {
    SCOPED_TRACE(a.texte);
    ASSERT_EQ(e.genre, Element::Texte);
    EXPECT_EQ(e.texte.toStdString(), a.texte);
    EXPECT_EQ(e.police.toString(), ui::police(a.police).toString());
    EXPECT_EQ(nom(e.contour), nom(ui::couleur(a.couleur)));
    EXPECT_NEAR(e.cadre.center().x(), a.x, 0.01);
    EXPECT_NEAR(e.cadre.center().y(), a.y, 0.01);
}

// Adds nothing to the shared environment: it only gives these tests their own group name.
class Ecrans : public essai::EnvResultats {};

TEST_F(Ecrans, ChiffresEtPlacementDesDeuxEcrans) {
    // The figures include a round with misses only, whose score must show as -0.0, and one with no
    // miss.
    struct Cas {
        int hit, miss;
        std::vector<std::string> lignes;
    };
    const Cas cas[] = {
        {20,
         3,
         {"Résultats de zoé :", "Cibles touchées : 20", "Cibles ratées : 3",
          "2.0 Cibles touchées par secondes", "Score Total : 36.54"}},
        {0,
         5,
         {"Résultats de zoé :", "Cibles touchées : 0", "Cibles ratées : 5",
          "0.0 Cibles touchées par secondes", "Score Total : -0.0"}},
        {3,
         0,
         {"Résultats de zoé :", "Cibles touchées : 3", "Cibles ratées : 0",
          "0.3 Cibles touchées par secondes", "Score Total : 0.9"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.hit << " / " << c.miss);
        auto s = resultats_de("zoé", c.hit, c.miss);
        ASSERT_TRUE(s);
        const auto el = essai::elements(*s->C1);
        // Exactly five texts: a record notice would be a sixth. Fatal, since the loop below
        // indexes up to 4.
        ASSERT_EQ(el.size(), 5u);
        // The pointers borrow from c.lignes, which lives in the table of cases and so outlasts the
        // checks.
        const TexteAttendu attendus[] = {
            {c.lignes[0].c_str(), "Arial 50", "#000000", 640, 50},
            {c.lignes[1].c_str(), "Arial 25", "#09a509", 640, 150},
            {c.lignes[2].c_str(), "Arial 25", "#da1c1c", 640, 250},
            {c.lignes[3].c_str(), "Arial 25", "#fb8007", 640, 350},
            {c.lignes[4].c_str(), "Arial 30", "#0017ff", 640, 450},
        };
        for (std::size_t i = 0; i < 5; ++i) verifier_texte(el[i], attendus[i]);

        // Both panels fill the window, over the play canvas; the results
        // screen is the one shown at the end of the set-up.
        for (QFrame* f : {s->F1, s->F2}) {
            EXPECT_EQ(f->parentWidget(), jeu);
            EXPECT_EQ(f->geometry(), QRect(0, 0, 1280, 720));
        }
        EXPECT_TRUE(s->F1->isVisible());
        EXPECT_FALSE(s->F2->isVisible());
        EXPECT_EQ(s->C1->parentWidget(), s->F1);
        EXPECT_EQ(s->C2->parentWidget(), s->F2);
        EXPECT_EQ(s->C1->geometry(), QRect(0, 0, 1280, 720));
        EXPECT_EQ(nom(s->C1->backgroundBrush().color()), "#ffffff");
        EXPECT_EQ(nom(s->C2->backgroundBrush().color()), "#ffffff");
        EXPECT_EQ(nom(s->F1->palette().color(QPalette::Window)), "#bebebe");

        struct Bouton {
            QPushButton* b;
            QWidget* panneau;
            const char* texte;
            const char* police;
            QPoint pos;
        };
        const Bouton boutons[] = {
            {s->B1, s->F1, "Rejouer", "Arial 50", {500, 550}},
            {s->B2, s->F1, "Détails", "Arial 50", {50, 550}},
            {s->B3, s->F1, "Menu", "Arial 50", {950, 550}},
            {s->B4, s->F2, "Retour", "Arial 20", {1150, 650}},
        };
        for (const auto& b : boutons) {
            SCOPED_TRACE(b.texte);
            EXPECT_EQ(b.b->parentWidget(), b.panneau);
            EXPECT_EQ(b.b->text().toStdString(), b.texte);
            EXPECT_EQ(b.b->font().toString(), ui::police(b.police).toString());
            EXPECT_EQ(b.b->pos(), b.pos);
            // Placed at its natural size, not stretched by a layout, so the position alone settles
            // where the button lies.
            EXPECT_EQ(b.b->size(), b.b->sizeHint());
            // isHidden looks at the button's own state. isVisible would be false for "Retour",
            // whose panel is not shown at this point.
            EXPECT_FALSE(b.b->isHidden());
        }
    }
}

TEST_F(Ecrans, AvisDeRecordSeulementApresUneMiseAJour) {
    struct Cas {
        const char* quoi;
        bool deja;        // a row stored before the round
        int hit0, miss0;  // that row's round
        int hit, miss;    // the new round
        bool annonce;
        std::vector<std::string> ligne_apres;
    };
    // Only a score strictly above a stored one is announced: a first round is stored without a
    // notice, and a tie changes nothing. In the last case -0.0 beats -0.1, and the row reads back
    // as 0.0, without the sign.
    const Cas cas[] = {
        {"nom nouveau", false, 0, 0, 20, 3, false, {"neuf", "20", "3", "2.0", "36.54"}},
        {"score égal", true, 1, 0, 4, 14, false, {"egal", "1", "0", "0.1", "0.1"}},
        {"score inférieur", true, 20, 0, 20, 3, false, {"bas", "20", "0", "2.0", "40.0"}},
        {"score supérieur", true, 20, 3, 33, 10, true, {"haut", "33", "10", "3.3", "98.46"}},
        {"-0.0 bat -0.1", true, 1, 4, 0, 5, true, {"zero", "0", "5", "0.0", "0.0"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        // Each case has its own name, so a row left by one case can't count as the earlier score
        // of another.
        const std::string pseudo = c.ligne_apres[0];
        if (c.deja) {
            // The earlier row is worked out with the same functions as a real round, so that
            // stored and new scores are rounded alike.
            const double hps = calcul_hps(c.hit0);
            cursor.insertion_record(pseudo, c.hit0, c.miss0, hps,
                                    calcul_score(c.hit0, c.miss0, hps));
        }
        auto s = resultats_de(pseudo, c.hit, c.miss);
        ASSERT_TRUE(s);
        const auto el = essai::elements(*s->C1);
        ASSERT_EQ(el.size(), c.annonce ? 6u : 5u);
        if (c.annonce)
            verifier_texte(el[5], {"NOUVEAU RECORD !", "Arial 30 bold", "#f700ff", 640, 95});
        // The whole row is compared: after a tie or a lower score, the hits and misses of the
        // earlier round must still be there too.
        EXPECT_EQ(ligne_stockee(pseudo), c.ligne_apres);
    }
}

// Notes the clicks in the order of the list, through the same call for each, so that the journal
// itself applies its rule for a repeated position.
JournalClics journal(std::initializer_list<std::pair<Position, Issue>> clics) {
    JournalClics j;
    for (const auto& [p, i] : clics) j.noter(p, i);
    return j;
}

// What one item of the path should be.
struct Item {
    // Decides how cadre is read: as a box for a disc, as two ends for a line, and as a single
    // point, its centre, for a text.
    Element::Genre genre;
    QRectF cadre;  // disc corners, or the line's two ends
    const char* couleur;
};

// A disc of radius 20 around the click: a click at (300, 200) gives the corners (280, 180) and
// (320, 220).
Item disque(int x, int y, const char* c) {
    return {Element::Ovale, QRectF(QPointF(x - 20, y - 20), QPointF(x + 20, y + 20)), c};
}
// The rectangle is only a carrier for two points. When the line runs leftwards its width is
// negative, as from (640, 360) to (0, 719), and its topLeft and bottomRight still give back the
// start and the end in that order.
Item ligne(int x1, int y1, int x2, int y2) {
    return {Element::Ligne, QRectF(QPointF(x1, y1), QPointF(x2, y2)), "#d05e82"};
}
// A rectangle of no size at the click: its x and y are the expected centre of the "Début" label.
Item debut(int x, int y) {
    return {Element::Texte, QRectF(QPointF(x, y), QPointF(x, y)), "#000000"};
}

// Blue for a hit and red for a miss, for both the outline and the filling of a disc.
constexpr const char* bleu = "#0008ff";
constexpr const char* rouge = "#ff0000";

TEST_F(Ecrans, ParcoursDesClicsDansLOrdreDEmpilement) {
    using I = Issue;
    struct Cas {
        const char* quoi;
        JournalClics perfs;
        std::vector<Item> items;
    };
    // The first click gives a disc and then its label, each later one a disc and then the line
    // from the click before. In the last case the second click at (50, 60) adds no item: the first
    // keeps its place in the path but takes the later outcome, blue instead of red.
    const Cas cas[] = {
        {"aucun clic", {}, {}},
        {"un seul clic",
         journal({{{300, 200}, I::raté}}),
         {disque(300, 200, rouge), debut(300, 200)}},
        {"trois clics",
         journal({{{100, 100}, I::touché}, {{640, 360}, I::raté}, {{0, 719}, I::touché}}),
         {disque(100, 100, bleu), debut(100, 100), disque(640, 360, rouge),
          ligne(100, 100, 640, 360), disque(0, 719, bleu), ligne(640, 360, 0, 719)}},
        {"deux clics au même endroit",
         journal({{{50, 60}, I::raté}, {{400, 300}, I::touché}, {{50, 60}, I::touché}}),
         {disque(50, 60, bleu), debut(50, 60), disque(400, 300, bleu), ligne(50, 60, 400, 300)}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        // The counts stay at 3 and 1 whatever the journal holds: the path must come from the
        // clicks alone.
        auto s = resultats_de("zoé", 3, 1, c.perfs);
        ASSERT_TRUE(s);
        const auto el = essai::elements(*s->C2);
        ASSERT_EQ(el.size(), c.items.size());
        for (std::size_t i = 0; i < el.size(); ++i) {
            SCOPED_TRACE(i);
            const Item& a = c.items[i];
            // Fatal, because the kind chooses which fields are compared below.
            ASSERT_EQ(el[i].genre, a.genre);
            EXPECT_EQ(nom(el[i].contour), a.couleur);
            switch (a.genre) {
                case Element::Ovale:
                    EXPECT_EQ(el[i].cadre, a.cadre);
                    EXPECT_EQ(nom(el[i].remplissage), a.couleur);
                    EXPECT_EQ(el[i].epaisseur, 2);
                    break;
                case Element::Ligne:
                    // Compared with its direction: the same segment drawn from the newer click to
                    // the older would fail.
                    EXPECT_EQ(el[i].ligne, QLineF(a.cadre.topLeft(), a.cadre.bottomRight()));
                    EXPECT_EQ(el[i].epaisseur, 4);
                    break;
                default:
                    verifier_texte(el[i],
                                   {"Début", "Arial 20 bold", "#000000", a.cadre.x(), a.cadre.y()});
            }
        }
        // Only "Retour" stands on the click-path screen besides the path.
        EXPECT_EQ(s->F2->findChildren<QPushButton*>(), QList<QPushButton*>{s->B4});
    }
}

// A canvas's items, one line each, to tell whether anything was redrawn.
QStringList resume(const ui::Canevas& c) {
    QStringList r;
    for (const auto& e : essai::elements(c)) {
        QString l;
        // The temporary QDebug ends with this statement, so l holds the whole text before it is
        // added to the list.
        QDebug(&l) << e.genre << e.texte << e.cadre << e.ligne << e.contour.name()
                   << e.remplissage.name() << e.epaisseur;
        r << l;
    }
    return r;
}

TEST_F(Ecrans, DetailsEtRetourNeRedessinentRien) {
    JournalClics perfs;
    // Forty distinct points, the last at (1170, 663), so none merges with another and all lie
    // inside the 1280 by 720 window.
    for (int i = 0; i < 40; ++i) perfs.noter({30 * i, 17 * i}, i % 3 ? Issue::touché : Issue::raté);
    auto s = resultats_de("zoé", 25, 9, perfs);
    ASSERT_TRUE(s);
    const QStringList avant1 = resume(*s->C1), avant2 = resume(*s->C2);
    ASSERT_EQ(avant1.size(), 5);
    // Forty discs, the 39 lines between them and one label.
    ASSERT_EQ(avant2.size(), 40 + 39 + 1);
    // Started after the set-up, whose own prints would otherwise be counted as coming from the
    // buttons.
    essai::capturer_sortie();
    for (int tour = 0; tour < 6; ++tour) {
        QTest::mouseClick(s->B2, Qt::LeftButton);
        // Both panels are checked, since they cover the same area: showing one without hiding the
        // other would be a fault too.
        const bool details = !s->F1->isVisible() && s->F2->isVisible();
        QTest::mouseClick(s->B4, Qt::LeftButton);
        const bool retour = s->F1->isVisible() && !s->F2->isVisible();
        if (!details || !retour) {
            // FAIL leaves the test at once, so the capture is ended first and standard output is
            // not left diverted.
            essai::sortie_capturee();
            FAIL() << "tour " << tour << (details ? "" : " : Détails")
                   << (retour ? "" : " : Retour");
        }
    }
    // Nothing recomputed: no diagnostic print comes again.
    EXPECT_EQ(essai::sortie_capturee(), "");
    EXPECT_EQ(resume(*s->C1), avant1);
    EXPECT_EQ(resume(*s->C2), avant2);
}

TEST_F(Ecrans, DetailsAvantLaFinDuSetupPuisResultatsALaFin) {
    // Another program holds the store: the set-up waits in its record step,
    // its buttons placed and the click path not yet drawn.
    essai::VerrouExterne verrou(chemin_base());
    ASSERT_TRUE(verrou.tenu());
    // Started without waiting for its end, unlike resultats_de elsewhere: the test has to act
    // while the set-up is held up.
    auto r = lancer("zoé", 20, 3, journal({{{100, 100}, Issue::touché}, {{200, 150}, Issue::raté}}));
    std::shared_ptr<score> s;
    // The object, then its button, then the button's placing may each still be to come, so they
    // are tested in that order. s is filled in from inside the condition and used afterwards.
    ASSERT_TRUE(attendre_que([&] {
        s = r->objet();
        return s && s->B2 && !s->B2->isHidden();
    }));
    QTest::mouseClick(s->B2, Qt::LeftButton);
    // If the set-up had already ended, the click would have come too late to test anything, and
    // the checks below would mean nothing.
    ASSERT_FALSE(r->fini.load()) << "the set-up ended before \"Détails\"";
    // The click-path screen shows at once, while its path is still to come.
    EXPECT_FALSE(s->F1->isVisible());
    EXPECT_TRUE(s->F2->isVisible());
    EXPECT_EQ(essai::nombre(*s->C2), 0u);

    // Lets the waiting record step go on, and with it the rest of the set-up.
    verrou.liberer();
    ASSERT_TRUE(attendre_que([&] { return r->fini.load(); }));
    // The set-up's last step shows the results screen again, the path drawn.
    EXPECT_TRUE(s->F1->isVisible());
    EXPECT_FALSE(s->F2->isVisible());
    // Two discs, one line and the label.
    EXPECT_EQ(essai::nombre(*s->C2), 4u);
    // The wait only delayed the record: the round is stored all the same.
    EXPECT_EQ(ligne_stockee("zoé"), (std::vector<std::string>{"zoé", "20", "3", "2.0", "36.54"}));
}

TEST_F(Ecrans, ImpressionsDeDiagnostic) {
    // The prints come during the set-up, so the capture has to start before it.
    essai::capturer_sortie();
    auto s = resultats_de("zoé", 20, 3,
                          journal({{{100, 100}, Issue::touché}, {{200, 150}, Issue::raté}}));
    const std::string sortie = essai::sortie_capturee();
    // Compared whole: a print added, lost or moved makes the test fail. The first click appears
    // twice on its own, the second once, and then the pair.
    EXPECT_EQ(sortie,
              "2.0\n"
              "20 3\n"
              "20 1\n"
              "(100, 100)\n"
              "(100, 100)\n"
              "(200, 150)\n"
              "(100, 100) (200, 150)\n");
}

TEST_F(Ecrans, EchecDuClassementLeJeuContinueSansAvis) {
    // A lower score is stored, so the round should replace it; the file
    // refuses every write, as a read-only file would.
    cursor.insertion_record("zoé", 1, 0, 0.1, 0.1);
    // query_only refuses writes but still allows reads, so the stored 0.1 can be read and the
    // failure comes when the better score is written.
    ASSERT_EQ(sqlite3_exec(essai::db(classement), "PRAGMA query_only = 1", nullptr, nullptr, nullptr),
              SQLITE_OK);
    essai::capturer_erreurs();
    auto s = resultats_de("zoé", 20, 3, journal({{{100, 100}, Issue::touché}}));
    const std::string erreurs = essai::erreurs_capturees();
    // Writing is allowed again before the fatal check on s, so that a failure there does not leave
    // the connection refusing writes.
    sqlite3_exec(essai::db(classement), "PRAGMA query_only = 0", nullptr, nullptr, nullptr);
    ASSERT_TRUE(s);

    // One line break means one report: the failure is neither repeated nor spread over several
    // lines.
    EXPECT_EQ(std::count(erreurs.begin(), erreurs.end(), '\n'), 1) << erreurs;
    // rfind from position 0 can only match at the start, so this tests the prefix.
    EXPECT_EQ(erreurs.rfind("Zentiro : score non enregistré : ", 0), 0u) << erreurs;
    EXPECT_NE(erreurs.find("readonly"), std::string::npos) << erreurs;
    // The set-up went on to its end: no notice, but the path, "Retour" and
    // the results screen shown.
    EXPECT_EQ(essai::nombre(*s->C1), 5u);
    // A single click gives its disc and the label, with no line.
    EXPECT_EQ(essai::nombre(*s->C2), 2u);
    EXPECT_FALSE(s->B4->isHidden());
    EXPECT_TRUE(s->F1->isVisible());
    // The refused write must leave the earlier row whole.
    EXPECT_EQ(ligne_stockee("zoé"), (std::vector<std::string>{"zoé", "1", "0", "0.1", "0.1"}));
    // And the player can still move on.
    QTest::mouseClick(s->B2, Qt::LeftButton);
    EXPECT_TRUE(s->F2->isVisible());
}

}  // namespace
