// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A game world for in-process tests: the main window with its play canvas,
// a fresh bridge, short pauses and a store in a temporary folder.
#include "app/fenetre.h"
#include "app/navigation.h"
#include "app/globaux.h"
#include "round/fils.h"
#include "round/reglages.h"
#include "store/classement.h"
#include "ui/canevas.h"
#include "ui/pont.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace essai {

// Runs the event loop until pred() holds or the time is out; says which.
inline bool attendre_que(const std::function<bool()>& pred,
                         std::chrono::milliseconds limite = std::chrono::seconds(20)) {
    const auto fin = std::chrono::steady_clock::now() + limite;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > fin) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Runs the event loop for a while.
inline void laisser_tourner(std::chrono::milliseconds d) {
    attendre_que([] { return false; }, d);
}

// Every test starts with the window open and an empty store, and ends with
// the window closed and every worker joined.
class EnvJeu : public ::testing::Test {
protected:
    void SetUp() override {
        ui::ouvrir();
        ASSERT_TRUE(dossier.isValid());
        classement.fermer();
        classement.ouvrir(chemin_base());
        creer_fenetre();
        jeu->show();
        rythme() = Rythme{std::chrono::milliseconds(30), std::chrono::milliseconds(2)};
        remise() = [this](ResultatManche r) {
            std::lock_guard l(verrou);
            resultats.push_back(std::move(r));
        };
    }

    void TearDown() override {
        arretson();
        // Requests still queued from workers are dropped while the bridge is
        // closed, before the next test opens it again.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        attendre_fils();
        remise() = nullptr;
        rythme() = Rythme{};
        classement.fermer();
    }

    std::string chemin_base() const {
        return dossier.filePath("ClassementDesJoueurs.db").toStdString();
    }

    // The round results handed over so far, copied under the lock.
    std::vector<ResultatManche> remis() {
        std::lock_guard l(verrou);
        return resultats;
    }

    QTemporaryDir dossier;
    std::mutex verrou;
    std::vector<ResultatManche> resultats;
};

}  // namespace essai
