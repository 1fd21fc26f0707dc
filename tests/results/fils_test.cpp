// SPDX-License-Identifier: GPL-3.0-or-later
// The results set-up runs on the timer thread while the player may already
// press "Rejouer" or "Menu", or close the window: these tests force those
// interleavings over and over.
#include "commun/acces.h"
#include "commun/lecture_canevas.h"
#include "commun/partie_vue.h"
#include "resultats.h"
#include "round/fils.h"

#include "audio/sons.h"
#include "store/classement.h"
#include "systeme/fermeture.h"

#include <QDir>
#include <QTest>
#include <SDL_mixer.h>

#include <functional>
#include <optional>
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

// Watches the game's own connection from inside: every statement as it
// starts, and every row it changes. Once the window's close has been
// requested (fermer), a write that starts or a row that changes is noted:
// no store write may begin after the close.
class TemoinEcritures {
public:
    explicit TemoinEcritures(sqlite3* db) : db_(db) {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &TemoinEcritures::instruction, this);
        sqlite3_update_hook(db_, &TemoinEcritures::ligne, this);
    }
    ~TemoinEcritures() {
        sqlite3_trace_v2(db_, 0, nullptr, nullptr);
        sqlite3_update_hook(db_, nullptr, nullptr);
    }

    // Called on the timer thread as the record step's score query starts.
    std::function<void()> a_la_lecture;

    // The close request: what the window manager's close runs.
    void fermer() {
        ferme_ = true;
        arretson();
    }
    bool ecriture_commencee() const { return ecriture_commencee_; }
    bool lecture_commencee() const { return lecture_commencee_; }
    QStringList apres_fermeture() {
        std::lock_guard l(verrou_);
        return apres_;
    }

private:
    static bool ecriture(const QString& sql) {
        const QString s = sql.simplified().toUpper();
        for (const char* debut : {"INSERT", "UPDATE", "DELETE", "REPLACE", "BEGIN IMMEDIATE",
                                  "BEGIN EXCLUSIVE"})
            if (s.startsWith(debut)) return true;
        return false;
    }
    static int instruction(unsigned, void* moi_, void* st, void*) {
        auto* moi = static_cast<TemoinEcritures*>(moi_);
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(st)));
        if (ecriture(sql)) {
            if (moi->ferme_) moi->noter("commencée : " + sql);
            moi->ecriture_commencee_ = true;
        }
        if (!ui::sur_fil_ui() && sql == "SELECT Score FROM players WHERE Pseudo = ?") {
            moi->lecture_commencee_ = true;
            if (moi->a_la_lecture) moi->a_la_lecture();
        }
        return 0;
    }
    static void ligne(void* moi_, int, const char*, const char*, sqlite3_int64) {
        auto* moi = static_cast<TemoinEcritures*>(moi_);
        if (moi->ferme_) moi->noter("ligne écrite");
    }
    void noter(const QString& quoi) {
        std::lock_guard l(verrou_);
        apres_ << quoi;
    }

    sqlite3* db_;
    std::atomic<bool> ferme_{false};
    std::atomic<bool> ecriture_commencee_{false};
    std::atomic<bool> lecture_commencee_{false};
    std::mutex verrou_;
    QStringList apres_;
};

// Where the close request falls in the results set-up.
enum class Moment {
    textes,           // the five result texts drawn, before the record step
    lecture,          // the record step has read the stored score, not yet written
    ecriture_bloquee, // the record's write waits on another program's lock
    parcours,         // the record written, the click path being drawn
};

std::string nom_du_moment(const testing::TestParamInfo<Moment>& m) {
    switch (m.param) {
    case Moment::textes: return "textes";
    case Moment::lecture: return "lecture";
    case Moment::ecriture_bloquee: return "ecriture_bloquee";
    case Moment::parcours: return "parcours";
    }
    return "?";
}

class FermetureSetup : public essai::EnvResultats, public testing::WithParamInterface<Moment> {};

TEST_P(FermetureSetup, AucuneEcritureNeCommenceApresLaFermeture) {
    const Moment moment = GetParam();
    const std::string pseudo = "ferme";
    TemoinEcritures temoin(essai::db(classement));
    std::optional<essai::VerrouExterne> verrou;
    if (moment == Moment::ecriture_bloquee) {
        verrou.emplace(chemin_base());
        ASSERT_TRUE(verrou->tenu());
    }
    std::atomic<bool> ferme{false};
    const auto fermer = [&] {
        temoin.fermer();
        ferme = true;
    };
    if (moment == Moment::lecture) {
        temoin.a_la_lecture = [&] {
            // Held here, on the timer thread, until the UI thread has closed
            // the window.
            const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!ferme && std::chrono::steady_clock::now() < fin)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
    }

    // The hand-over as the timer thread makes it, held after the screens
    // are built until the test watches their canvases: then the close comes
    // from inside the very drawing step chosen.
    auto r = std::make_shared<essai::Remise>();
    auto partir = std::make_shared<std::atomic<bool>>(false);
    lancer_fil([r, partir, pseudo] {
        auto s = std::make_shared<score>(pseudo, 20, 3, long_journal(1500));
        {
            std::lock_guard l(r->verrou);
            r->s = s;
        }
        while (!*partir && !systeme::ferme()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        s->calcul_vitesse_HPS();
        r->fini = true;
    });
    std::shared_ptr<score> s;
    const bool construit = attendre_que([&] { return (s = r->objet()) != nullptr; });
    *partir = true;
    ASSERT_TRUE(construit);
    s->C1->trace = [&](const QString& t) {
        if (moment == Moment::textes && t.startsWith("+Score Total") && !ferme) fermer();
    };
    s->C2->trace = [&](const QString& t) {
        if (moment == Moment::parcours && t == "+Début" && !ferme) fermer();
    };
    s.reset();

    if (moment == Moment::lecture) {
        ASSERT_TRUE(attendre_que([&] { return temoin.lecture_commencee(); }));
        fermer();
    }
    if (moment == Moment::ecriture_bloquee) {
        // The write has started and waits: nothing is in the file yet.
        ASSERT_TRUE(attendre_que([&] { return temoin.ecriture_commencee(); }));
        essai::laisser_tourner(std::chrono::milliseconds(200));
        ASSERT_TRUE(ligne_stockee(pseudo).empty());
        fermer();
        // The lock goes once the set-up is over, or after a while if it
        // still waits: a write still pending would land then.
        attendre_que([&] { return r->fini.load(); }, std::chrono::seconds(2));
        verrou->liberer();
    }
    // No hang: the worker ends once it is released.
    ASSERT_TRUE(attendre_que([&] { return r->fini.load(); }, std::chrono::seconds(10)));
    attendre_fils();
    ASSERT_TRUE(ferme) << "the set-up ended before the close";

    EXPECT_TRUE(temoin.apres_fermeture().isEmpty())
        << temoin.apres_fermeture().join(" | ").toStdString();
    if (moment == Moment::parcours) {
        // A record once written stays, whole.
        EXPECT_EQ(ligne_stockee(pseudo), ligne(pseudo));
    } else {
        EXPECT_TRUE(ligne_stockee(pseudo).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, FermetureSetup,
                         testing::Values(Moment::textes, Moment::lecture,
                                         Moment::ecriture_bloquee, Moment::parcours),
                         nom_du_moment);

TEST_F(Fils, RejouerLanceUneMancheDuMemeNom) {
    // The real hand-over, from the end of one round to the next.
    remise() = [this](ResultatManche r) {
        {
            std::lock_guard l(verrou);
            resultats.push_back(r);
        }
        remettre_resultat(std::move(r));
    };
    lancer_fil([] { remettre_resultat({"zoé", 20, 3, {}, {}}); });
    const auto bouton = [](const char* texte) -> QPushButton* {
        return jeu ? essai::bouton_visible(texte) : nullptr;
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
    for (auto* c : essai::canevas_sous(jeu))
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
