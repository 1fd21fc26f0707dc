// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A game world for the results screens: the results are built on a worker
// thread the way the timer thread builds them, and any warning Qt writes
// meanwhile fails the test.
#include "commun/environnement.h"
#include "commun/sql_brut.h"
#include "results/score.h"
#include "round/fils.h"
#include "ui/canevas.h"

#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QtGlobal>
#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace essai {

// Qt's warnings, gathered from whichever thread writes them.
inline std::mutex verrou_avertissements;
inline QStringList avertissements;

inline void noter_message(QtMsgType type, const QMessageLogContext&, const QString& texte) {
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    std::lock_guard l(verrou_avertissements);
    avertissements << texte;
}

// One hand-over in progress: the score once the worker has made it, and
// whether the worker is done.
struct Remise {
    std::mutex verrou;
    std::shared_ptr<score> s;
    std::atomic<bool> fini{false};

    std::shared_ptr<score> objet() {
        std::lock_guard l(verrou);
        return s;
    }
};

// Another program holding the database's write lock: the game may still
// read, but its record insert or update waits until liberer().
class VerrouExterne {
public:
    explicit VerrouExterne(const std::string& chemin) {
        sqlite3_open(chemin.c_str(), &db_);
        // COMMIT needs every reader gone. Without a wait it fails at once
        // when the game is reading, and the lock, then pending, stays until
        // the end of the test and shuts out every later reader.
        sqlite3_busy_timeout(db_, 5000);
        ok_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~VerrouExterne() {
        liberer();
        sqlite3_close(db_);
    }
    bool tenu() const { return ok_; }
    void liberer() {
        if (ok_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        ok_ = false;
    }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

class EnvResultats : public EnvJeu {
protected:
    void SetUp() override {
        EnvJeu::SetUp();
        {
            std::lock_guard l(verrou_avertissements);
            avertissements.clear();
        }
        precedent_ = qInstallMessageHandler(noter_message);
    }

    void TearDown() override {
        EnvJeu::TearDown();
        vider_file();
        qInstallMessageHandler(precedent_);
        std::lock_guard l(verrou_avertissements);
        EXPECT_TRUE(avertissements.isEmpty()) << avertissements.join("\n").toStdString();
    }

    // Runs, while the bridge is closed, every call that a worker queued
    // before it gave up: reopening the bridge must not find them waiting.
    static void vider_file() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Starts the hand-over of a round result on a worker thread.
    std::shared_ptr<Remise> lancer(const std::string& nom, int hit, int miss,
                                   JournalClics perfs = {}) {
        auto r = std::make_shared<Remise>();
        lancer_fil([r, nom, hit, miss, perfs]() mutable {
            auto s = std::make_shared<score>(nom, hit, miss, std::move(perfs));
            {
                std::lock_guard l(r->verrou);
                r->s = s;
            }
            s->calcul_vitesse_HPS();
            r->fini = true;
        });
        return r;
    }

    // The whole hand-over, waited for.
    std::shared_ptr<score> resultats_de(const std::string& nom, int hit, int miss,
                                        JournalClics perfs = {}) {
        auto r = lancer(nom, hit, miss, std::move(perfs));
        EXPECT_TRUE(attendre_que([&] { return r->fini.load(); }));
        return r->objet();
    }

    // The stored row of a name, read through a connection of its own, so
    // only what was committed is seen. Empty when there is no row.
    std::vector<std::string> ligne_stockee(const std::string& nom) {
        const Lignes l = sql_brut(chemin_base(),
                                  "SELECT Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score "
                                  "FROM players WHERE Pseudo = ?",
                                  {nom});
        return l.empty() ? std::vector<std::string>{} : l.front();
    }

private:
    QtMessageHandler precedent_ = nullptr;
};

}  // namespace essai
