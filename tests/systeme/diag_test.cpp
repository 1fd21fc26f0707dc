// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostic prints are the game's only output besides the screen and
// the store. A walk through the game, operation by operation, each with the
// exact lines it writes to standard output.
#include "commun/capture.h"
#include "commun/environnement.h"
#include "commun/lecture_canevas.h"
#include "commun/partie_vue.h"
#include "results/score.h"
#include "systeme/journal.h"
#include "store/classement.h"
#include "ui/canevas.h"
#include "ui/widgets.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <optional>
#include <string>

namespace {

using essai::attendre_que;

// The visible widget of that kind in the window, or null.
template <class W>
W* visible() {
    for (auto* w : jeu->findChildren<W*>())
        if (w->isVisible()) return w;
    return nullptr;
}

using essai::cible;
using essai::presser;

QPushButton* bouton(const QString& texte) { return essai::bouton_visible(texte); }

void cliquer(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton);
}

// The player empties the entry, then types, one character per key.
void taper(const QString& t) {
    QLineEdit* e = visible<QLineEdit>();
    ASSERT_NE(e, nullptr);
    e->clear();
    cliquer(e);
    for (const uint c : t.toUcs4()) {
        const char32_t point = c;
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString::fromUcs4(&point, 1),
                            Qt::NoModifier);
    }
}

// Every panel of the window goes, as when a screen is left.
void vider_fenetre() {
    for (QWidget* w : jeu->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != canvas_cible) ui::detruire(w);
    essai::laisser_tourner(std::chrono::milliseconds(20));
}

// The click path of the results drawn: three discs on one canvas.
bool parcours_dessine() {
    for (auto* c : essai::canevas_sous(jeu)) {
        int disques = 0;
        for (const auto& e : essai::elements(*c)) disques += e.genre == essai::Element::Ovale;
        if (disques == 3) return true;
    }
    return false;
}

std::string pos(QPoint p) { return texte(Position{p.x(), p.y()}); }

class Impressions : public essai::EnvJeu {};

TEST_F(Impressions, ChaqueOperationSesLignes) {
    // Ticks long enough to press at leisure; the real hand-over to the results.
    rythme().tic = std::chrono::milliseconds(60);
    remise() = [](ResultatManche r) { remettre_resultat(std::move(r)); };

    QPoint touche, rate1, rate2;
    const auto journal = [&](int rates) {
        std::string j = "{" + pos(touche) + ": touché";
        if (rates >= 1) j += ", " + pos(rate1) + ": raté";
        if (rates >= 2) j += ", " + pos(rate2) + ": raté";
        return j + "}\n";
    };
    const auto rien = [] {};

    struct Etape {
        const char* quoi;
        std::function<void()> preparer;  // not listened to
        std::function<void()> agir;      // its standard output is compared
        std::function<std::string()> attendu;
    };
    const Etape etapes[] = {
        {"titre, classement vide", rien, [] { start_Menu(); }, [] { return "[]\n"; }},
        {"titre",
         [] {
             vider_fenetre();
             cursor.insertion_record("bob", 20, 0, 2.0, 40.0);
             cursor.insertion_record("o'neil", 13, 4, 1.3, 14.3);
         },
         [] { start_Menu(); },
         [] { return "[('bob', 20, 0, 2.0, 40.0), ('o\\'neil', 13, 4, 1.3, 14.3)]\n"; }},
        {"Jouer", rien, [] { cliquer(bouton("Jouer")); }, [] { return ""; }},
        // Refused by the rule: the store is not asked.
        {"Valider un nom hors règle", [] { taper("Bob"); }, [] { cliquer(bouton("Valider")); },
         [] { return ""; }},
        {"Valider un nom déjà pris", [] { taper("bob"); }, [] { cliquer(bouton("Valider")); },
         [] { return "[('bob',), ('o\\'neil',)]\n"; }},
        {"un nom choisi dans la liste", [] { essai::laisser_tourner(std::chrono::milliseconds(20)); },
         [] {
             QListView* l = visible<QListView>();
             ASSERT_NE(l, nullptr);
             QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                               l->visualRect(l->model()->index(1, 0)).center());
         },
         [] { return "o'neil\n"; }},
        {"Non", rien, [] { cliquer(bouton("Non")); }, [] { return ""; }},
        {"Valider un nouveau nom", [] { taper("zoé"); }, [] { cliquer(bouton("Valider")); },
         [] { return "[('bob',), ('o\\'neil',)]\n"; }},
        {"coup au but",
         [&] {
             ASSERT_TRUE(attendre_que([] { return cible().has_value(); }));
             touche = cible()->center().toPoint();
         },
         [&] { presser(touche); }, [&] { return "100\n1\n" + journal(0); }},
        {"coup à côté",
         [&] {
             // Far from the target, on the side it does not reach.
             const QRectF c = *cible();
             rate1 = QPoint(c.left() >= 640 ? 5 : 1275, 20);
             rate2 = QPoint(rate1.x(), 300);
         },
         [&] { presser(rate1); }, [&] { return "non\n" + journal(1); }},
        {"à côté, ailleurs", rien, [&] { presser(rate2); }, [&] { return "non\n" + journal(2); }},
        {"à côté, à une place déjà notée", rien, [&] { presser(rate1); },
         [&] { return "non\n" + journal(2); }},
        {"fin de la manche et résultats", rien,
         [] {
             ASSERT_TRUE(attendre_que([] {
                 return parcours_dessine() && bouton("Menu") && !cursor.requete_scores("zoé").empty();
             }));
         },
         [&] {
             return "0.1\n1 3\n1 1\n" + pos(touche) + "\n" + pos(touche) + "\n" + pos(rate1) + "\n" +
                    pos(touche) + " " + pos(rate1) + "\n" + pos(rate2) + "\n" + pos(rate1) + " " +
                    pos(rate2) + "\n";
         }},
        {"pression ignorée, la manche finie", rien, [&] { presser(rate1); }, [] { return ""; }},
        {"Menu", rien, [] { cliquer(bouton("Menu")); },
         [] {
             return "[('bob', 20, 0, 2.0, 40.0), ('o\\'neil', 13, 4, 1.3, 14.3), "
                    "('zoé', 1, 3, 0.1, -0.07)]\n";
         }},
    };
    for (const Etape& e : etapes) {
        SCOPED_TRACE(e.quoi);
        e.preparer();
        ASSERT_FALSE(HasFatalFailure());
        essai::capturer_sortie();
        e.agir();
        const std::string sortie = essai::sortie_capturee();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(sortie, e.attendu());
    }
}

}  // namespace
