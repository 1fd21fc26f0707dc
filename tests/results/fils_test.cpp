// The results set-up runs on the timer thread while the player may already
// press "Rejouer" or "Menu", or close the window: these tests force those
// interleavings over and over.
#include "commun/acces.h"
#include "commun/lecture_canevas.h"
#include "resultats.h"
#include "round/fils.h"

#include "audio/sons.h"
#include "store/classement.h"

#include <QDir>
#include <QTest>
#include <SDL_mixer.h>

#include <optional>
#include <random>
#include <thread>

namespace {

using essai::attendre_que;

JournalClics long_journal(int n) {
    JournalClics j;
    for (int k = 0; k < n; ++k)
        j.noter({k % 1280, (k * 7) % 720}, k % 4 ? Issue::touché : Issue::raté);
    return j;
}

const std::vector<std::string> figures_20_3 = {"20", "3", "2.0", "36.54"};

std::vector<std::string> ligne(const std::string& pseudo) {
    std::vector<std::string> l{pseudo};
    l.insert(l.end(), figures_20_3.begin(), figures_20_3.end());
    return l;
}

class Fils : public essai::EnvResultats {
protected:
    bool manche_remise_pour(const std::string& pseudo) {
        for (const auto& r : remis())
            if (r.Pseudo == pseudo) return true;
        return false;
    }
};

TEST_F(Fils, BoutonPresseAvantLaFinDuSetup) {
    for (int i = 0; i < 48; ++i) {
        const bool rejouer = i % 2 == 0;
        // Held: another program keeps the write lock, so the record step
        // cannot finish before the press. Free: the press lands wherever.
        const bool tenu = (i / 2) % 2 == 0;
        // A stored lower score: the record notice would be drawn.
        const bool record = (i / 4) % 2 == 0;
        const std::string pseudo = "essai" + std::to_string(i);
        SCOPED_TRACE(testing::Message()
                     << pseudo << (rejouer ? " Rejouer" : " Menu") << (tenu ? ", base tenue" : "")
                     << (record ? ", record" : ""));
        if (record) cursor.insertion_record(pseudo, 1, 0, 0.1, 0.1);

        std::optional<essai::VerrouExterne> verrou;
        if (tenu) {
            verrou.emplace(chemin_base());
            ASSERT_TRUE(verrou->tenu());
        }
        auto r = lancer(pseudo, 20, 3, long_journal(900));
        std::shared_ptr<score> s;
        ASSERT_TRUE(attendre_que([&] {
            s = r->objet();
            return s && s->B3 && !s->B3->isHidden();
        }));
        QPointer<QFrame> f1 = s->F1, f2 = s->F2;
        // Whatever is drawn on either canvas once the press has returned.
        bool presse = false;
        QStringList apres;
        const auto guetter = [&](const QString& t) {
            if (presse) apres << t;
        };
        s->C1->trace = guetter;
        s->C2->trace = guetter;

        // "Menu" builds a title menu whose ranking query may wait for the
        // record step, so the lock is let go from another thread.
        std::atomic<bool> clic{false};
        std::thread liberateur([&] {
            if (!verrou) return;
            while (!clic) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            verrou->liberer();
        });
        clic = true;
        QTest::mouseClick(rejouer ? s->B1 : s->B3, Qt::LeftButton);
        presse = true;
        const bool fini = attendre_que([&] { return r->fini.load(); });
        liberateur.join();
        ASSERT_TRUE(fini);

        EXPECT_TRUE(attendre_que([&] { return !f1 && !f2; }));
        EXPECT_TRUE(apres.isEmpty()) << apres.join(" ").toStdString();
        // The record step ran to its end and was committed.
        EXPECT_EQ(ligne_stockee(pseudo), ligne(pseudo));
        if (rejouer) {
            EXPECT_TRUE(attendre_que([&] { return manche_remise_pour(pseudo); }));
        }
        s.reset();
    }
}

TEST_F(Fils, FermetureDeLaFenetrePendantLeSetup) {
    std::mt19937 hasard(12345);
    for (int i = 0; i < 30; ++i) {
        const bool tenu = i % 3 == 0;
        const std::string pseudo = "ferme" + std::to_string(i);
        SCOPED_TRACE(pseudo);
        std::optional<essai::VerrouExterne> verrou;
        if (tenu) {
            verrou.emplace(chemin_base());
            ASSERT_TRUE(verrou->tenu());
        }
        auto r = lancer(pseudo, 20, 3, long_journal(1500));
        if (tenu) {
            ASSERT_TRUE(attendre_que([&] {
                auto s = r->objet();
                return s && s->B3 && !s->B3->isHidden();
            }));
        } else {
            essai::laisser_tourner(std::chrono::milliseconds(hasard() % 40));
        }
        arretson();
        verrou.reset();
        // No hang: the worker ends once it is released.
        ASSERT_TRUE(attendre_que([&] { return r->fini.load(); }, std::chrono::seconds(10)));
        attendre_fils();
        // Written whole or not at all.
        const auto l = ligne_stockee(pseudo);
        if (!l.empty()) {
            EXPECT_EQ(l, ligne(pseudo));
        }

        // A fresh window for the next round of the test.
        vider_file();
        ui::ouvrir();
        creer_fenetre();
        jeu->show();
    }
}

TEST_F(Fils, RejouerLanceUneMancheDuMemeNom) {
    // The real hand-over, from the end of one round to the next.
    remise() = [this](ResultatManche r) {
        {
            std::lock_guard l(verrou);
            resultats.push_back(r);
        }
        remettre_resultat(std::move(r));
    };
    lancer_fil([] { remettre_resultat({"zoé", 20, 3, {}}); });
    const auto bouton = [](const char* texte) -> QPushButton* {
        if (!jeu) return nullptr;
        for (auto* b : jeu->findChildren<QPushButton*>())
            if (b->text() == texte && b->isVisible()) return b;
        return nullptr;
    };
    ASSERT_TRUE(attendre_que([&] { return bouton("Rejouer") != nullptr; }));
    // The results screen stays until the set-up has shown it for the last time.
    ASSERT_TRUE(attendre_que([&] { return !ligne_stockee("zoé").empty(); }));
    essai::laisser_tourner(std::chrono::milliseconds(50));
    QPointer<QPushButton> premier = bouton("Rejouer");
    QTest::mouseClick(premier, Qt::LeftButton);
    ASSERT_TRUE(attendre_que([&] { return !premier; }));
    // The new round runs and hands over under the same name, and its own
    // results screen comes up, without a record notice for 0 hits.
    ASSERT_TRUE(attendre_que([&] { return manche_remise_pour("zoé"); }));
    const auto r = remis().back();
    EXPECT_EQ(r.Pseudo, "zoé");
    ASSERT_TRUE(attendre_que([&] {
        auto* b = bouton("Rejouer");
        return b && b != premier.data() && bouton("Détails");
    }));
    essai::laisser_tourner(std::chrono::milliseconds(100));
    QStringList textes;
    for (auto* c : jeu->findChildren<ui::Canevas*>())
        for (const auto& e : essai::elements(*c))
            if (e.genre == essai::Element::Texte) textes << e.texte;
    EXPECT_TRUE(textes.contains("Résultats de zoé :")) << textes.join("|").toStdString();
    EXPECT_FALSE(textes.contains("NOUVEAU RECORD !"));
    EXPECT_EQ(ligne_stockee("zoé"), ligne("zoé"));
}

TEST_F(Fils, MenuRelanceLaMusiqueDuTitre) {
    const QString ici = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(qEnvironmentVariable("ZENTIRO_RUN")));
    demarrer_audio();
    QDir::setCurrent(ici);
    if (!essai::audio_ouvert() || !musique_titre) GTEST_SKIP() << "pas de mixeur audio ici";
    arreter_musique();
    ASSERT_EQ(Mix_PlayingMusic(), 0);

    auto s = resultats_de("zoé", 20, 3);
    ASSERT_TRUE(s);
    QPointer<QFrame> f1 = s->F1, f2 = s->F2;
    QTest::mouseClick(s->B3, Qt::LeftButton);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_TRUE(attendre_que([&] { return !f1 && !f2; }));
}

}  // namespace
