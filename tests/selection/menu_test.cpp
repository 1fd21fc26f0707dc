// SPDX-License-Identifier: GPL-3.0-or-later
// The player selection screen driven through its real widgets: the entry,
// "Valider", the list and its scroll bar, "Oui", "Non" and "Retour".
#include "audio/sons.h"
#include "commun/partie_vue.h"
#include "commun/acces.h"
#include "commun/capture.h"
#include "commun/environnement.h"
#include "commun/lecture_canevas.h"
#include "selection/menu.h"
#include "ui/canevas.h"
#include "ui/widgets.h"

#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <SDL_mixer.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>

using essai::attendre_que;

// Readable failures: gtest would print a QString as raw UTF-16 units.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

const QString MESSAGE_REGLE =
    "Votre Pseudo ne doit pas contenir de Majuscules, de chiffres et de caractères spéciaux";
const QString MESSAGE_DOUBLON =
    "Ce nom d'utilisateur existe déjà, merci de le selectionner pour jouer avec ---->";
const QString MESSAGE_PANNE =
    "Nom non vérifié : le classement ne répond pas, réessayez dans un instant";
const std::vector<QString> INVITES = {"Creez un profil", "OU",
                                      "Séléctionnez un utilisateur déjà existant",
                                      "(De préférence le votre !)"};

std::vector<QString> textes(const ui::Canevas* c) {
    std::vector<QString> r;
    for (const auto& e : essai::elements(*c))
        if (e.genre == essai::Element::Texte) r.push_back(e.texte);
    return r;
}

std::optional<essai::Element> element(const ui::Canevas* c, const QString& t) {
    for (const auto& e : essai::elements(*c))
        if (e.genre == essai::Element::Texte && e.texte == t) return e;
    return std::nullopt;
}

QPushButton* bouton_de(QWidget* parent, const QString& texte) {
    return essai::bouton_visible(texte, parent);
}

void cliquer(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

// The player clicks into the entry and types, one character (code point)
// per key; QTest::keyClicks only knows ASCII.
void taper(QLineEdit* e, const QString& t) {
    cliquer(e);
    for (const uint c : t.toUcs4()) {
        const char32_t point = c;
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString::fromUcs4(&point, 1),
                            Qt::NoModifier);
    }
}

// A click in the scroll bar's trough, below the slider: one page down.
void page_suivante(QScrollBar* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() - 20));
    essai::laisser_tourner(std::chrono::milliseconds(20));
}

int premiere_ligne_visible(QListView* l) { return l->indexAt(QPoint(5, 5)).row(); }

// The row of a name in the list, -1 when it is not there.
int ligne_de(const menu& m, const QString& nom) {
    for (int i = 0; i < m.LB1->model()->rowCount(); ++i)
        if (m.LB1->model()->index(i, 0).data().toString() == nom) return i;
    return -1;
}

void choisir(menu& m, int ligne) {
    const QModelIndex i = m.LB1->model()->index(ligne, 0);
    m.LB1->scrollTo(i);
    QTest::mouseClick(m.LB1->viewport(), Qt::LeftButton, {}, m.LB1->visualRect(i).center());
}

bool musique_en_cours() { return Mix_PlayingMusic() != 0; }

class Selection : public essai::EnvJeu {
protected:
    void SetUp() override {
        EnvJeu::SetUp();
        // The title music is read from the working directory, as in the game.
        if (const char* run = std::getenv("ZENTIRO_RUN")) QDir::setCurrent(run);
        demarrer_audio();
    }
    void TearDown() override {
        if (canvas_cible) canvas_cible->trace = nullptr;
        EnvJeu::TearDown();
    }

    void stocker(const std::string& nom, double score = 1.0) {
        cursor.insertion_record(nom, 10, 1, 1.0, score);
    }

    // What "Jouer" of the title screen does.
    std::shared_ptr<menu> ouvrir_ecran() {
        auto m = ouvrir_selection();
        // Back to the event loop, as after the title's "Jouer": the list
        // lays its rows out there.
        essai::laisser_tourner(std::chrono::milliseconds(20));
        return m;
    }

    // Watches the play canvas for the countdown: at its first number the
    // frame must be gone and the title music silent.
    struct Temoin {
        bool compte_vu = false;
        bool cadre_parti = false;
        bool musique_muette = false;
    };
    void surveiller(QFrame* cadre, Temoin& t) {
        canvas_cible->trace = [&t, f = QPointer<QFrame>(cadre)](const QString& s) {
            if (s != "+3" || t.compte_vu) return;
            t.compte_vu = true;
            t.cadre_parti = f.isNull() || f->isHidden();
            t.musique_muette = !musique_en_cours();
        };
    }
    bool manche_jouee_par(const std::string& nom) {
        return attendre_que([&] {
            for (const auto& r : remis())
                if (r.Pseudo == nom) return true;
            return false;
        });
    }
};

TEST_F(Selection, EcranConformeAuxTables) {
    for (int i = 0; i < 3; ++i) stocker("nom" + std::to_string(i));
    jouer_musique();
    auto m = ouvrir_ecran();

    EXPECT_TRUE(m->F1->isVisible());
    EXPECT_EQ(m->F1->geometry(), QRect(0, 0, 1280, 720));
    EXPECT_EQ(m->C1->geometry(), QRect(0, 0, 1280, 720));
    EXPECT_EQ(textes(m->C1), INVITES);
    const auto ou = element(m->C1, "OU");
    ASSERT_TRUE(ou);
    EXPECT_NEAR(ou->cadre.center().x(), 640, 1);
    EXPECT_NEAR(ou->cadre.center().y(), 360, 1);
    EXPECT_TRUE(ou->police.bold() && ou->police.underline());
    EXPECT_EQ(ou->police.pointSize(), 50);

    EXPECT_EQ(m->E1->geometry(), QRect(75, 320, 320, 100));
    EXPECT_TRUE(m->E1->text().isEmpty());
    EXPECT_TRUE(m->E1->font().italic());
    EXPECT_EQ(m->B1->pos(), QPoint(180, 470));
    EXPECT_EQ(m->B1->text(), "Valider");
    EXPECT_EQ(m->B2->pos(), QPoint(50, 576));
    EXPECT_EQ(m->B2->text(), "Retour");
    EXPECT_EQ(m->SB1->geometry(), QRect(1260, 145, m->SB1->sizeHint().width(), 435));
    // Against the right edge, centred vertically, the scroll bar above it.
    const QRect lb = m->LB1->geometry();
    EXPECT_EQ(lb.right(), 1279);
    EXPECT_LE(std::abs(lb.center().y() - 360), 1);
    EXPECT_EQ(m->F1->children().indexOf(m->SB1) > m->F1->children().indexOf(m->LB1), true);
    EXPECT_EQ(m->LB1->model()->rowCount(), 3);
    EXPECT_FALSE(m->LB1->selectionModel()->hasSelection());

    // Nothing of the screen takes the keyboard at build time.
    QWidget* focus = QApplication::focusWidget();
    EXPECT_FALSE(focus && m->F1->isAncestorOf(focus));
    // Building the screen leaves the title music alone.
    EXPECT_TRUE(musique_en_cours());
}

TEST_F(Selection, ListeDansLOrdreDeLaRequeteEtVide) {
    {
        auto vide = ouvrir_ecran();
        EXPECT_EQ(vide->LB1->model()->rowCount(), 0);
        EXPECT_EQ(textes(vide->C1), INVITES);
        EXPECT_TRUE(vide->E1->isVisible() && vide->B1->isVisible());
        EXPECT_EQ(vide->SB1->maximum(), 0);  // nothing to scroll
        ui::detruire(vide->F1);
    }
    // Byte order of UTF-8: capitals, then small letters, then accented ones.
    for (const char* n : {"émile", "zoé", "Zoé", "bob", "o'neil", "bob "}) stocker(n);
    auto m = ouvrir_ecran();
    std::vector<std::string> lignes;
    for (int i = 0; i < m->LB1->model()->rowCount(); ++i)
        lignes.push_back(m->LB1->model()->index(i, 0).data().toString().toStdString());
    EXPECT_EQ(lignes, (std::vector<std::string>{"Zoé", "bob", "bob ", "o'neil", "zoé", "émile"}));
}

TEST_F(Selection, RegleAvantDoublonEtRefusSansChangement) {
    for (int i = 0; i < 20; ++i) stocker("joueur" + std::string(1, char('a' + i)));
    stocker("Emile");
    stocker("émile");
    auto m = ouvrir_ecran();
    // Scroll the list somewhere: a refusal must leave it there.
    page_suivante(m->SB1);
    const int position = m->SB1->value();
    ASSERT_GT(position, 0);
    ASSERT_EQ(premiere_ligne_visible(m->LB1), position);

    struct Etape {
        QString saisie;
        QString message;
        QPointF centre;
        int taille;
    };
    const Etape etapes[] = {
        {"Emile", MESSAGE_REGLE, {270, 250}, 10},  // stored too, but the rule comes first
        {"émile", MESSAGE_DOUBLON, {290, 250}, 13},
        {"", MESSAGE_REGLE, {270, 250}, 10},        // the empty entry
        {"bob2", MESSAGE_REGLE, {270, 250}, 10},
    };
    for (const Etape& e : etapes) {
        m->E1->clear();
        taper(m->E1, e.saisie);
        cliquer(m->B1);
        SCOPED_TRACE(e.saisie.toStdString());
        std::vector<QString> attendu = {e.message};
        attendu.insert(attendu.end(), INVITES.begin(), INVITES.end());
        EXPECT_EQ(textes(m->C1), attendu);
        const auto msg = element(m->C1, e.message);
        ASSERT_TRUE(msg);
        EXPECT_NEAR(msg->cadre.center().x(), e.centre.x(), 1);
        EXPECT_NEAR(msg->cadre.center().y(), e.centre.y(), 1);
        EXPECT_EQ(msg->police.pointSize(), e.taille);
        EXPECT_EQ(msg->contour, QColor("#da1c1c"));
        EXPECT_EQ(m->E1->text(), e.saisie);
        EXPECT_EQ(m->E1->geometry(), QRect(75, 320, 320, 100));
        EXPECT_EQ(m->SB1->value(), position);
        EXPECT_EQ(premiere_ligne_visible(m->LB1), position);
        EXPECT_TRUE(m->F1->isVisible());
    }
    essai::laisser_tourner(std::chrono::milliseconds(100));
    EXPECT_EQ(nom_joueur, nullptr);
    EXPECT_TRUE(remis().empty());
}

TEST_F(Selection, EntreeNeValidePas) {
    auto m = ouvrir_ecran();
    taper(m->E1, "paul");
    QTest::keyClick(m->E1, Qt::Key_Return);
    QTest::keyClick(m->E1, Qt::Key_Enter);
    essai::laisser_tourner(std::chrono::milliseconds(100));
    EXPECT_TRUE(m->F1 && m->F1->isVisible());
    EXPECT_EQ(textes(m->C1), INVITES);
    EXPECT_EQ(nom_joueur, nullptr);
}

TEST_F(Selection, ValiderLanceLaManche) {
    stocker("emile");  // differs from the typed name only by its accent
    jouer_musique();
    ASSERT_TRUE(musique_en_cours());
    auto m = ouvrir_ecran();
    Temoin t;
    surveiller(m->F1, t);
    taper(m->E1, "émile");
    cliquer(m->B1);
    ASSERT_TRUE(manche_jouee_par("émile"));
    EXPECT_TRUE(t.compte_vu);
    EXPECT_TRUE(t.cadre_parti);
    EXPECT_TRUE(t.musique_muette);
    // No row for the name before its round's record step.
    EXPECT_EQ(cursor.requete_scores("émile").size(), 0u);
}

TEST_F(Selection, ChoixConfirmationEtScores) {
    // Twenty names sort before the three picked ones, so each pick is made
    // with the list scrolled down, and "Non" has a list to bring back up.
    for (int i = 10; i < 30; ++i) stocker("a" + std::to_string(i));
    stocker("deux", 2.0);
    stocker("douze", 12.35);
    stocker("zoé", 40.0);
    auto m = ouvrir_ecran();
    // A refusal message and typed text, both dropped by the pick.
    taper(m->E1, "Bob");
    cliquer(m->B1);
    ASSERT_TRUE(element(m->C1, MESSAGE_REGLE));

    struct Cas {
        QString nom, score;
    };
    const Cas cas[] = {{"deux", "2.0"}, {"douze", "12.35"}, {"zoé", "40.0"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom.toStdString());
        const int ligne = ligne_de(*m, c.nom);
        ASSERT_GE(ligne, 0);
        m->LB1->scrollTo(m->LB1->model()->index(ligne, 0));
        ASSERT_GT(m->SB1->value(), 0);
        choisir(*m, ligne);
        EXPECT_EQ(m->PseudoEntré, c.nom.toStdString());
        EXPECT_EQ(textes(m->C1), (std::vector<QString>{"Jouer en tant que " + c.nom + " ?",
                                                       "Score du Joueur : " + c.score}));
        const auto titre = element(m->C1, "Jouer en tant que " + c.nom + " ?");
        ASSERT_TRUE(titre);
        EXPECT_NEAR(titre->cadre.center().x(), 640, 1);
        EXPECT_NEAR(titre->cadre.center().y(), 180, 1);
        EXPECT_TRUE(titre->police.bold());
        EXPECT_FALSE(m->E1 || m->B1 || m->B2 || m->LB1 || m->SB1);
        QPushButton* oui = bouton_de(m->F1, "Oui");
        QPushButton* non = bouton_de(m->F1, "Non");
        ASSERT_TRUE(oui && non);
        EXPECT_EQ(oui->pos(), QPoint(440, 380));
        EXPECT_EQ(non->pos(), QPoint(640, 380));
        EXPECT_EQ(oui->font().pointSize(), 50);
        EXPECT_EQ(bouton_de(m->F1, "Valider"), nullptr);

        // "Non": a fresh screen in the same object, with a new query.
        stocker("nouveau" + c.nom.toStdString());
        QFrame* ancien = m->F1;
        cliquer(non);
        EXPECT_NE(m->F1, ancien);
        EXPECT_FALSE(ancien->isVisible());
        EXPECT_FALSE(m->PseudoEntré.has_value());
        EXPECT_EQ(textes(m->C1), INVITES);
        EXPECT_TRUE(m->E1->text().isEmpty());
        EXPECT_FALSE(m->LB1->selectionModel()->hasSelection());
        // The list is back at its top, and its scroll bar with it.
        essai::laisser_tourner(std::chrono::milliseconds(20));
        EXPECT_GT(m->SB1->maximum(), 0);
        EXPECT_EQ(m->SB1->value(), 0);
        EXPECT_EQ(premiere_ligne_visible(m->LB1), 0);
        bool present = false;
        for (int i = 0; i < m->LB1->model()->rowCount(); ++i)
            present |= m->LB1->model()->index(i, 0).data().toString() == "nouveau" + c.nom;
        EXPECT_TRUE(present);
    }
    // The object outlived its first frames: its new frame keeps it.
    essai::laisser_tourner(std::chrono::milliseconds(50));
    std::weak_ptr<menu> faible = m;
    m.reset();
    EXPECT_FALSE(faible.expired());
}

TEST_F(Selection, OuiLanceLaMancheDuNomChoisi) {
    stocker("bob");
    stocker("paul");
    jouer_musique();
    auto m = ouvrir_ecran();
    choisir(*m, 1);
    Temoin t;
    surveiller(m->F1, t);
    cliquer(bouton_de(m->F1, "Oui"));
    ASSERT_TRUE(manche_jouee_par("paul"));
    EXPECT_TRUE(t.compte_vu && t.cadre_parti && t.musique_muette);
}

TEST_F(Selection, RejouerLanceSansDessinerLEcran) {
    jouer_musique();
    Temoin t;
    auto m = nouveau_menu(std::string("léa"));
    QPointer<QFrame> cadre = m->F1;
    surveiller(cadre, t);
    m->rejoue();
    EXPECT_TRUE(cadre.isNull() || cadre->isHidden());
    ASSERT_TRUE(manche_jouee_par("léa"));
    EXPECT_TRUE(t.compte_vu && t.cadre_parti && t.musique_muette);
}

TEST_F(Selection, LigneDisparueEntreLaListeEtLeChoix) {
    stocker("fantome");
    auto m = ouvrir_ecran();
    sqlite3_exec(essai::db(classement), "DELETE FROM players", nullptr, nullptr, nullptr);
    choisir(*m, 0);
    EXPECT_EQ(textes(m->C1), (std::vector<QString>{"Jouer en tant que fantome ?",
                                                   "Score du Joueur : "}));
    EXPECT_TRUE(bouton_de(m->F1, "Oui") && bouton_de(m->F1, "Non"));
}

TEST_F(Selection, RetourLaisseLaMusiqueCommeElleEst) {
    for (const bool joue : {true, false}) {
        SCOPED_TRACE(joue);
        if (joue)
            jouer_musique();
        else
            arreter_musique();
        ASSERT_EQ(musique_en_cours(), joue);
        auto m = ouvrir_ecran();
        QPointer<QFrame> cadre = m->F1;
        cliquer(m->B2);
        EXPECT_TRUE(cadre.isNull() || cadre->isHidden());
        // A new title menu stands on its title screen.
        EXPECT_TRUE(attendre_que([] { return bouton_de(jeu, "Jouer") != nullptr; }));
        EXPECT_EQ(musique_en_cours(), joue);
        for (QWidget* w : jeu->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != canvas_cible) ui::detruire(w);
        essai::laisser_tourner(std::chrono::milliseconds(20));
    }
}

TEST_F(Selection, ListeEtBarreLieesDansLesDeuxSens) {
    for (int i = 0; i < 30; ++i) stocker("nom" + std::to_string(100 + i));
    auto m = ouvrir_ecran();
    QListView* l = m->LB1;
    QScrollBar* b = m->SB1;

    // Seven whole rows at a time.
    const int h = l->viewport()->height();
    EXPECT_LE(l->visualRect(l->model()->index(6, 0)).bottom(), h - 1);
    EXPECT_GE(l->visualRect(l->model()->index(7, 0)).top(), h);
    EXPECT_EQ(b->maximum(), 30 - 7);
    EXPECT_EQ(b->pageStep(), 7);

    // Moving the scroll bar scrolls the list.
    page_suivante(b);
    EXPECT_GT(b->value(), 0);
    EXPECT_EQ(premiere_ligne_visible(l), b->value());

    // The wheel over the list moves the scroll bar.
    const int avant = b->value();
    const QPoint p(20, 20);
    QWheelEvent roue(p, l->viewport()->mapToGlobal(p), {}, QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(l->viewport(), &roue);
    essai::laisser_tourner(std::chrono::milliseconds(20));
    EXPECT_GT(b->value(), avant);
    EXPECT_EQ(premiere_ligne_visible(l), b->value());
    EXPECT_FALSE(l->selectionModel()->hasSelection());
}

// The lists only show: a store that cannot be read leaves them empty. The
// name check decides: when it cannot read the names, "Valider" starts no
// round, even for a name that is free, and least of all for one that is
// taken (the round would write into its owner's row).
TEST_F(Selection, MagasinEnPanneListeVideEtAucuneMancheLancee) {
    stocker("bob");
    auto m = ouvrir_ecran();
    ASSERT_EQ(ligne_de(*m, "bob"), 0);
    classement.fermer();
    for (const QString& saisie : {QString("bob"), QString("solo")}) {
        SCOPED_TRACE(saisie.toStdString());
        m->E1->clear();
        taper(m->E1, saisie);
        essai::capturer_erreurs();
        cliquer(m->B1);
        const std::string erreurs = essai::erreurs_capturees();
        EXPECT_EQ(std::count(erreurs.begin(), erreurs.end(), '\n'), 1) << erreurs;
        EXPECT_EQ(erreurs.rfind("Zentiro : ", 0), 0u) << erreurs;
        ASSERT_NE(m->C1, nullptr) << "« Valider » a lancé une manche";
        std::vector<QString> attendu = {MESSAGE_PANNE};
        attendu.insert(attendu.end(), INVITES.begin(), INVITES.end());
        EXPECT_EQ(textes(m->C1), attendu);
        const auto msg = element(m->C1, MESSAGE_PANNE);
        ASSERT_TRUE(msg);
        EXPECT_NEAR(msg->cadre.center().x(), 290, 1);
        EXPECT_NEAR(msg->cadre.center().y(), 250, 1);
        EXPECT_GE(msg->cadre.left(), 0);
        EXPECT_EQ(msg->contour, QColor("#da1c1c"));
        EXPECT_EQ(m->E1->text(), saisie);
        EXPECT_TRUE(m->F1->isVisible());
    }
    essai::laisser_tourner(std::chrono::milliseconds(100));
    EXPECT_EQ(nom_joueur, nullptr);
    EXPECT_TRUE(remis().empty());

    // The same screen, opened on a store that cannot be read: an empty list.
    ui::detruire(m->F1);
    auto vide = ouvrir_ecran();
    EXPECT_EQ(vide->LB1->model()->rowCount(), 0);
    EXPECT_EQ(textes(vide->C1), INVITES);
}

}  // namespace
