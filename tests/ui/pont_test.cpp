// SPDX-License-Identifier: GPL-3.0-or-later
#include "round/fils.h"
#include "systeme/fermeture.h"
#include "ui/pont.h"

#include "commun/environnement.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

class Pont : public ::testing::Test {
protected:
    void SetUp() override { ui::ouvrir(); }
    void TearDown() override {
        ui::fermer();
        attendre_fils();
        ui::ouvrir();
    }
};

TEST_F(Pont, TravailFaitSurLeFilUiPendantQueLeFilAttend) {
    std::atomic<bool> sur_ui{false}, retour{false}, fini{false};
    lancer_fil([&] {
        retour = ui::sur_ui([&] { sur_ui = ui::sur_fil_ui(); });
        fini = true;
    });
    ASSERT_TRUE(essai::attendre_que([&] { return fini.load(); }));
    EXPECT_TRUE(sur_ui);
    EXPECT_TRUE(retour);
}

TEST_F(Pont, FermerLibereLesFilsQuiAttendent) {
    // One worker waits on the UI thread, which never serves it; another
    // sleeps a long pause. Closing releases both at once.
    std::atomic<int> refus{0};
    lancer_fil([&] {
        if (!ui::sur_ui([] { ADD_FAILURE() << "ran after close"; })) ++refus;
    });
    lancer_fil([&] {
        if (!systeme::pause(1h)) ++refus;
    });
    std::this_thread::sleep_for(50ms);
    ui::fermer();
    attendre_fils();
    EXPECT_EQ(refus, 2);
    // After close, nothing runs, on any thread.
    EXPECT_FALSE(ui::sur_ui([] { ADD_FAILURE() << "ran after close"; }));
    EXPECT_FALSE(systeme::pause(1ms));
    // The abandoned request is still queued; even with the bridge open
    // again it must not run, its worker's stack is gone.
    ui::ouvrir();
    QCoreApplication::processEvents();
}

TEST_F(Pont, PauseDureAuMoinsSaDuree) {
    const auto debut = std::chrono::steady_clock::now();
    EXPECT_TRUE(systeme::pause(30ms));
    EXPECT_GE(std::chrono::steady_clock::now() - debut, 30ms);
}

TEST_F(Pont, FilsLancesParDesFilsSontAttendus) {
    std::atomic<bool> petit_fils{false};
    lancer_fil([&] {
        lancer_fil([&] {
            systeme::pause(30ms);
            petit_fils = true;
        });
    });
    attendre_fils();
    EXPECT_TRUE(petit_fils);
}

// Three threads: a worker hands the UI thread a step that writes into the
// worker's own stack; a third thread closes the window while that step
// runs. The step has begun, so the worker must wait for its end and learn
// that it ran: its frame, which the step writes into, outlives the step.
TEST_F(Pont, FermerDepuisUnAutreFilPendantUneEtapeCommencee) {
    std::atomic<bool> commencee{false}, fermee{false}, fini{false};
    std::atomic<int> retour{-1}, lu{-1};
    lancer_fil([&] {
        int valeur = 0;
        const bool faite = ui::sur_ui([&] {
            commencee = true;
            // Long enough for the closer to get in while the step runs.
            while (!fermee) std::this_thread::sleep_for(1ms);
            std::this_thread::sleep_for(20ms);
            valeur = 42;
        });
        retour = faite ? 1 : 0;
        lu = valeur;
        fini = true;
    });
    std::thread fermeur([&] {
        while (!commencee) std::this_thread::sleep_for(1ms);
        ui::fermer();
        fermee = true;
    });
    ASSERT_TRUE(essai::attendre_que([&] { return fini.load(); }));
    fermeur.join();
    EXPECT_EQ(retour, 1);
    EXPECT_EQ(lu, 42);
    // Closed from that thread, the bridge refuses what comes after.
    EXPECT_FALSE(ui::sur_ui([] { ADD_FAILURE() << "ran after close"; }));
}

// A wait for the store on the UI thread (hors_ui) keeps the event loop for
// the close: a close from the UI thread's own loop, or from another thread,
// ends the wait at once, the work having ended, and says so.
TEST_F(Pont, FermerPendantUneAttenteDuMagasin) {
    for (const bool autre_fil : {false, true}) {
        SCOPED_TRACE(autre_fil ? "depuis un autre fil" : "depuis le fil d'interface");
        ui::ouvrir();
        std::atomic<bool> travail_fini{false};
        std::thread fermeur;
        if (autre_fil)
            fermeur = std::thread([] {
                std::this_thread::sleep_for(30ms);
                ui::fermer();
            });
        else
            QTimer::singleShot(30ms, [] { ui::fermer(); });
        const auto debut = std::chrono::steady_clock::now();
        const bool suite = ui::hors_ui([&] {
            EXPECT_FALSE(ui::sur_fil_ui());
            systeme::pause(1h);
            travail_fini = true;
        });
        const auto duree = std::chrono::steady_clock::now() - debut;
        if (fermeur.joinable()) fermeur.join();
        EXPECT_FALSE(suite);
        EXPECT_TRUE(travail_fini);
        EXPECT_LT(duree, 5s);
        // Once closed, no further wait starts.
        EXPECT_FALSE(ui::hors_ui([] { ADD_FAILURE() << "ran after close"; }));
    }
}

// What the work throws comes out of the wait, on the UI thread.
TEST_F(Pont, AttenteRendLErreurDuTravail) {
    EXPECT_THROW(ui::hors_ui([] { throw std::runtime_error("panne"); }), std::runtime_error);
    EXPECT_TRUE(ui::hors_ui([] {}));
}

// During the wait, a press does not reach a widget and a worker's request
// waits for the wait's end; painting and timers go on.
TEST_F(Pont, PendantLAttenteNiEntreesNiDemandes) {
    QWidget fenetre;
    fenetre.resize(200, 100);
    auto* bouton = new QPushButton("b", &fenetre);
    bouton->resize(100, 50);
    fenetre.show();
    bool presse = false;
    QObject::connect(bouton, &QPushButton::clicked, [&] { presse = true; });

    std::atomic<bool> en_attente{true}, demande_pendant{false}, demande_faite{false};
    std::atomic<bool> demande_envoyee{false}, minuteur{false};
    QTimer::singleShot(10ms, [&] {
        QTest::mouseClick(bouton, Qt::LeftButton);
        QTest::keyClick(bouton, Qt::Key_Space);
        minuteur = true;
    });
    lancer_fil([&] {
        demande_envoyee = true;
        ui::sur_ui([&] {
            demande_pendant = en_attente.load();
            demande_faite = true;
        });
    });
    // The work lasts until the press and the request have both come, or
    // 10 s have gone by.
    EXPECT_TRUE(ui::hors_ui([&] {
        const auto fin = std::chrono::steady_clock::now() + 10s;
        while (!(demande_envoyee && minuteur) && std::chrono::steady_clock::now() < fin)
            std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(20ms);
    }));
    en_attente = false;
    EXPECT_TRUE(minuteur);
    EXPECT_FALSE(presse);
    ASSERT_TRUE(essai::attendre_que([&] { return demande_faite.load(); }));
    EXPECT_FALSE(demande_pendant);
    // After the wait the same press acts.
    QTest::mouseClick(bouton, Qt::LeftButton);
    EXPECT_TRUE(presse);
}
