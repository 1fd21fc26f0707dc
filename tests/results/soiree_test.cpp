// SPDX-License-Identifier: GPL-3.0-or-later
// An evening of short rounds in one process, chained the ways a player
// chains them: "Rejouer", and "Menu" then "Jouer" with the name picked in
// the list. Whatever a round leaves behind must be gone once its screens
// are: its score with its click log, its panels and canvases, and every
// widget and object they held.
#include "resultats.h"

#include "commun/partie_vue.h"
#include "commun/lecture_canevas.h"
#include "app/fenetre.h"
#include "app/navigation.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <set>

namespace {

using essai::attendre_que;

// Every canvas alive in the process, the play canvas included.
std::set<ui::Canevas*> canevas_vivants() {
    std::set<ui::Canevas*> r;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* c = dynamic_cast<ui::Canevas*>(w)) r.insert(c);
    return r;
}

using essai::presser;

QPushButton* bouton(const QString& texte) { return essai::bouton_visible(texte); }

void cliquer(const QString& texte) {
    QPushButton* b = nullptr;
    ASSERT_TRUE(attendre_que([&] { return (b = bouton(texte)) != nullptr; }))
        << texte.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// What the window holds on a results screen.
struct Recensement {
    qsizetype widgets;  // every widget of the process
    qsizetype objets;   // every object under the window
    bool operator==(const Recensement&) const = default;
};

Recensement recenser() {
    return {QApplication::allWidgets().size(), jeu->findChildren<QObject*>().size()};
}

class Soiree : public essai::EnvResultats {
protected:
    void SetUp() override {
        EnvResultats::SetUp();
        // Long enough ticks to press a few targets in each round.
        rythme().tic = std::chrono::milliseconds(5);
        // The hand-over as start-up sets it (remettre_resultat), keeping a
        // weak reference to each results object.
        remise() = [this](ResultatManche r) {
            auto s = std::make_shared<score>(std::move(r.Pseudo), r.touché, r.raté,
                                             std::move(r.stats));
            {
                std::lock_guard l(verrou);
                scores.push_back(s);
            }
            s->calcul_vitesse_HPS();
            ++remises_finies;
        };
    }

    // The round just launched: two hits and a miss while the ticks run, then
    // its results screen until its set-up has ended.
    void jouer_manche(int n) {
        ASSERT_TRUE(attendre_que([] { return essai::cible().has_value(); }));
        for (int i = 0; i < 3; ++i) {
            // On a slow machine time may be up already: nothing left to press.
            const auto c = essai::cible();
            if (!c) break;
            presser(i < 2 ? c->center().toPoint()
                          : QPoint(c->left() >= 10 ? 5 : 1270, c->top() >= 10 ? 5 : 710));
        }
        ASSERT_TRUE(attendre_que([&] { return remises_finies == n; }));
    }

    std::vector<std::weak_ptr<score>> scores_copie() {
        std::lock_guard l(verrou);
        return scores;
    }

    std::vector<std::weak_ptr<score>> scores;
    std::atomic<int> remises_finies{0};
};

TEST_F(Soiree, ChaqueMancheEstLibereeAvecSesEcrans) {
    // The first round as a new player starts it, from the title screen.
    start_Menu();
    cliquer("Jouer");
    QLineEdit* saisie = jeu->findChild<QLineEdit*>();
    ASSERT_NE(saisie, nullptr);
    QTest::keyClicks(saisie, "soiree");
    cliquer("Valider");

    enum Suite { Rejouer, MenuPuisJouer };
    const Suite suites[] = {Rejouer, Rejouer, MenuPuisJouer, Rejouer, MenuPuisJouer, MenuPuisJouer};
    const int manches = 1 + int(std::size(suites));
    Recensement premier{};
    for (int n = 1; n <= manches; ++n) {
        SCOPED_TRACE(testing::Message() << "manche " << n);
        if (n > 1) {
            if (suites[n - 2] == Rejouer) {
                cliquer("Rejouer");
            } else {
                cliquer("Menu");
                cliquer("Jouer");
                QListView* liste = nullptr;
                ASSERT_TRUE(attendre_que([&] {
                    liste = jeu->findChild<QListView*>();
                    return liste && liste->isVisible() && liste->model()->rowCount() > 0;
                }));
                const QModelIndex soiree = liste->model()->index(0, 0);
                QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                                  liste->visualRect(soiree).center());
                cliquer("Oui");
            }
        }
        jouer_manche(n);
        if (HasFatalFailure()) return;

        const auto scores_ = scores_copie();
        ASSERT_EQ(scores_.size(), std::size_t(n));
        const auto actuel = scores_.back().lock();
        ASSERT_TRUE(actuel);
        // Every earlier round's results are gone with their screens.
        for (int k = 0; k + 1 < n; ++k)
            EXPECT_TRUE(scores_[k].expired()) << "le score de la manche " << k + 1;
        // The only canvases are the play canvas, empty, and the two of the
        // results on show.
        EXPECT_EQ(canevas_vivants(), (std::set<ui::Canevas*>{canvas_cible, actuel->C1, actuel->C2}));
        EXPECT_EQ(essai::nombre(*canvas_cible), 0u);
        // Each results screen holds what the first one held, no more.
        const Recensement r = recenser();
        if (n == 1) premier = r;
        EXPECT_EQ(r.widgets, premier.widgets);
        EXPECT_EQ(r.objets, premier.objets);
    }
}

}  // namespace
