// SPDX-License-Identifier: GPL-3.0-or-later
// The title menu: its screens, the moves between them, "Jouer" and
// "Quitter le jeu", through the real buttons.
#include "commun/capture.h"
#include "commun/lecture_canevas.h"
#include "outils.h"
#include "systeme/fermeture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>

using essai::bouton;
using essai::cliquer;
using essai::ligne;
using essai::tableau;

namespace {

// Adds nothing to EnvMenu. The tests below use its picture behind fond, which must be set before a
// menu is built, and its titre().
class TitreMenu : public essai::EnvMenu {};

// Which of the three screens show.
std::vector<bool> visibles(const menu_P& m) {
    // The order is F1, F2, F4, so {false, true, false} means the leaderboard. isVisible also needs
    // the window shown, not just the panel.
    return {m.F1->isVisible(), m.F2->isVisible(), m.F4->isVisible()};
}

// Takes descendants at any depth, as bare addresses. Two snapshots are equal only if the same
// widgets stand in the same order, which is how a rebuilt screen is noticed.
std::vector<QWidget*> enfants(QWidget* w) {
    auto l = w->findChildren<QWidget*>();
    return {l.begin(), l.end()};
}

// A widget given to deleteLater dies when its DeferredDelete event is delivered, and a test body
// has no running event loop to do that. The null receiver means the pending deletions of any
// object.
void vider_les_suppressions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace

TEST_F(TitreMenu, EcranTitreCommeDecrit) {
    auto m = titre();
    EXPECT_EQ(visibles(*m), (std::vector<bool>{true, false, false}));
    // The three panels cover the same rectangle, so visibility alone decides which one the player
    // sees.
    for (QFrame* f : {m->F1.data(), m->F2.data(), m->F4.data()}) {
        EXPECT_EQ(f->parentWidget(), jeu);
        EXPECT_EQ(f->geometry(), QRect(0, 0, 1280, 720));
    }
    EXPECT_EQ(m->F1->palette().color(QPalette::Window), QColor("#000000"));
    EXPECT_EQ(m->F2->palette().color(QPalette::Window), QColor("#bebebe"));
    EXPECT_EQ(m->F4->palette().color(QPalette::Window), QColor("#bebebe"));

    // Creation order is stacking order: picture, title, then the buttons.
    QStringList ordre;
    // children() holds direct children in creation order. The casts skip anything that is neither
    // a label nor a button, and a label with a picture is noted as "image" because it has no text
    // to compare.
    for (QObject* o : m->F1->children()) {
        if (auto* l = qobject_cast<QLabel*>(o)) ordre << (l->pixmap().isNull() ? l->text() : "image");
        if (auto* b = qobject_cast<QPushButton*>(o)) ordre << b->text();
    }
    EXPECT_EQ(ordre, (QStringList{"image", "Zentiro ", "Jouer", "Classement", "Crédits",
                                  "Quitter le jeu"}));

    const auto labels = m->F1->findChildren<QLabel*>();
    // Stops here on a wrong count, since the indexes below rely on it. The picture comes first
    // because it was created first.
    ASSERT_EQ(labels.size(), 2);
    QLabel* image_label = labels[0];
    // With the fixture's 400 by 300 picture this is (670, -2, 400, 300): its top two pixel rows
    // lie above the panel.
    EXPECT_EQ(image_label->geometry(), QRect(QPoint(670, -2), image.size()));
    QLabel* T_Titre = labels[1];
    EXPECT_EQ(T_Titre->pos(), QPoint(20, 0));
    EXPECT_EQ(T_Titre->size(), T_Titre->sizeHint());
    EXPECT_EQ(T_Titre->font().pointSize(), 80);
    EXPECT_TRUE(T_Titre->font().italic());
    EXPECT_EQ(T_Titre->font().family(), "Liberation Sans Narrow");
    EXPECT_EQ(T_Titre->palette().color(QPalette::WindowText), QColor("#ff0000"));
    EXPECT_EQ(T_Titre->palette().color(QPalette::Window), QColor("#000000"));

    // One column of equal buttons, 114 pixels apart, 12 characters wide.
    const std::vector<std::pair<QString, int>> boutons = {
        {"Jouer", 170}, {"Classement", 284}, {"Crédits", 398}, {"Quitter le jeu", 512}};
    // The first button serves as the reference, so equal sizes are checked without pixel numbers
    // that would change with the font.
    const QSize taille = bouton(m->F1, "Jouer")->size();
    for (const auto& [texte, y] : boutons) {
        QPushButton* b = bouton(m->F1, texte);
        EXPECT_EQ(b->pos(), QPoint(50, y)) << texte.toStdString();
        EXPECT_EQ(b->size(), taille) << texte.toStdString();
        EXPECT_EQ(b->font().pointSize(), 40);
        EXPECT_TRUE(b->isVisible());
        // The toolkit's colours, not the black of the panel.
        EXPECT_EQ(b->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
    }
    // The digit 0 stands for one average character. This is a lower bound because a button adds
    // its own margins around the text.
    EXPECT_GE(taille.width(), 12 * QFontMetrics(bouton(m->F1, "Jouer")->font()).horizontalAdvance('0'));
}

TEST_F(TitreMenu, CreditsCommeDecrits) {
    auto m = titre();
    cliquer(bouton(m->F1, "Crédits"));
    EXPECT_EQ(visibles(*m), (std::vector<bool>{false, false, true}));

    auto* info = m->F4->findChild<QLabel*>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->pos(), QPoint(460, 120));
    EXPECT_EQ(info->size(), info->sizeHint());
    EXPECT_EQ(info->font().pointSize(), 40);
    // alignment() is a set of flags, so the mask checks the horizontal one and leaves the vertical
    // one free.
    EXPECT_TRUE(info->alignment() & Qt::AlignHCenter);
    // Its own background, not the panel's gray.
    EXPECT_NE(info->palette().color(QPalette::Window), QColor("#bebebe"));
    // A child label is transparent by default. Without this flag its own background colour would
    // be set but the panel's gray would show through.
    EXPECT_TRUE(info->autoFillBackground());

    const QStringList lignes = info->text().split('\n');
    // With the heading alone, the loop below would check nothing and still pass.
    ASSERT_GE(lignes.size(), 2);
    EXPECT_EQ(lignes[0], "Développeurs ");
    for (int i = 1; i < lignes.size(); ++i) {
        EXPECT_EQ(lignes[i], lignes[i].toUpper());
        EXPECT_TRUE(lignes[i].endsWith(i + 1 == lignes.size() ? "." : ",")) << lignes[i].toStdString();
    }

    QPushButton* retour = bouton(m->F4, "Retour");
    EXPECT_EQ(retour->pos(), QPoint(50, 576));
    EXPECT_EQ(retour->size(), retour->sizeHint());
    cliquer(retour);
    EXPECT_EQ(visibles(*m), (std::vector<bool>{true, false, false}));
}

TEST_F(TitreMenu, AllersRetoursSansReconstruireNiRelire) {
    cursor.insertion_record("avant", 20, 0, 2.0, 40.0);
    auto m = titre();
    QTableView* t = tableau(m->F2);
    ASSERT_NE(t, nullptr);
    const auto* modele = t->model();
    ASSERT_EQ(modele->rowCount(), 1);
    const std::vector<std::vector<QWidget*>> avant = {enfants(m->F1), enfants(m->F2), enfants(m->F4)};

    // A round recorded while this title menu lives is not listed by it.
    cursor.insertion_record("pendant", 30, 0, 3.0, 90.0);
    // Capture begins after titre(), because building the menu prints the rows once. From here on,
    // any output means another read.
    essai::capturer_sortie();
    for (int tour = 0; tour < 3; ++tour) {
        cliquer(bouton(m->F1, "Classement"));
        EXPECT_EQ(visibles(*m), (std::vector<bool>{false, true, false}));
        EXPECT_EQ(t->model()->rowCount(), 1);
        // "pendant" scores 90.0 against 40.0, so a fresh read would put it in this first row.
        EXPECT_EQ(ligne(t, 0)[1], "avant");
        cliquer(bouton(m->F2, "Retour"));
        EXPECT_EQ(visibles(*m), (std::vector<bool>{true, false, false}));
        cliquer(bouton(m->F1, "Crédits"));
        EXPECT_EQ(visibles(*m), (std::vector<bool>{false, false, true}));
        cliquer(bouton(m->F4, "Retour"));
        EXPECT_EQ(visibles(*m), (std::vector<bool>{true, false, false}));
    }
    // Reading the store again would have printed its rows again.
    EXPECT_EQ(essai::sortie_capturee(), "");
    EXPECT_EQ(t->model(), modele);
    const std::vector<std::vector<QWidget*>> apres = {enfants(m->F1), enfants(m->F2), enfants(m->F4)};
    EXPECT_EQ(apres, avant);
}

TEST_F(TitreMenu, JouerNeLaisseRienDuTitre) {
    // Leaves an item on the canvas, so that the count of zero further down proves a clearing and
    // not a canvas that was empty from the start.
    canvas_cible->texte(640, 360, "reste d'une manche", "Arial 20", "black");
    std::weak_ptr<menu_P> faible;
    QPointer<QFrame> F1, F2, F4;
    {
        // The block drops the test's own shared_ptr. Held any longer, it would keep the menu alive
        // and expired() could not become true. The panels remain, being children of jeu.
        auto m = titre();
        faible = m;
        F1 = m->F1;
        F2 = m->F2;
        F4 = m->F4;
    }
    cliquer(bouton(F1, "Jouer"));
    vider_les_suppressions();

    EXPECT_TRUE(F1.isNull());
    EXPECT_TRUE(F2.isNull());
    EXPECT_TRUE(F4.isNull());
    EXPECT_TRUE(faible.expired());
    EXPECT_TRUE(jeu->findChildren<QTableView*>().isEmpty());
    EXPECT_EQ(essai::nombre(*canvas_cible), 0u);

    // The player selection screen, with its empty entry.
    const auto entrees = jeu->findChildren<QLineEdit*>();
    ASSERT_EQ(entrees.size(), 1);
    EXPECT_TRUE(entrees[0]->isVisible());
    EXPECT_EQ(entrees[0]->text(), "");
}

TEST_F(TitreMenu, JouerRemplitLaListeDesNoms) {
    for (const char* n : {"émile", "bob", "Zoé"}) cursor.insertion_record(n, 10, 1, 1.0, 1.0);
    auto m = titre();
    cliquer(bouton(m->F1, "Jouer"));
    vider_les_suppressions();

    // The list of the selection screen, on screen, with the stored names in
    // the name-list query's order.
    const auto listes = jeu->findChildren<QListView*>();
    ASSERT_EQ(listes.size(), 1);
    EXPECT_TRUE(listes[0]->isVisible());
    QStringList noms;
    for (int i = 0; i < listes[0]->model()->rowCount(); ++i)
        noms << listes[0]->model()->index(i, 0).data().toString();
    // This is byte order, not alphabetical order: Z is 0x5A, b is 0x62, and é begins with 0xC3 in
    // UTF-8. It also differs from the order of insertion.
    EXPECT_EQ(noms.join(" | ").toStdString(), "Zoé | bob | émile");
}

TEST_F(TitreMenu, ChaqueArriveeAuTitreRelitLeClassement) {
    // Goes through start_Menu and keeps no pointer to the menu, so the test cannot prolong its
    // life.
    start_Menu();
    auto* t = jeu->findChild<QTableView*>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->model()->rowCount(), 0);
    cliquer(bouton(jeu, "Jouer"));
    // Must come before the next search for "Retour". The title menu has two buttons of that text,
    // on F2 and F4, and bouton demands exactly one in the whole window.
    vider_les_suppressions();

    // A record set meanwhile, then "Retour" of the selection screen.
    cursor.insertion_record("record", 25, 1, 2.5, 61.25);
    cliquer(bouton(jeu, "Retour"));
    vider_les_suppressions();

    const auto tables = jeu->findChildren<QTableView*>();
    // A single table means the first menu's table is gone, so the row read below belongs to the
    // new menu.
    ASSERT_EQ(tables.size(), 1);
    ASSERT_EQ(tables[0]->model()->rowCount(), 1);
    EXPECT_EQ(ligne(tables[0], 0), (QStringList{"1", "record", "25", "1", "2.5", "61.25"}));
    // And it opens on its title screen.
    EXPECT_TRUE(bouton(jeu, "Jouer")->isVisible());
    EXPECT_FALSE(tables[0]->isVisible());
}

// "Quitter le jeu" and the window's close request end the game the same way.
TEST_F(TitreMenu, QuitterLeJeuCommeLaFermeture) {
    for (const bool par_bouton : {true, false}) {
        SCOPED_TRACE(par_bouton ? "Quitter le jeu" : "fermeture");
        // The first turn ends with jeu null, so the second needs a new window before titre() can
        // build panels in it.
        if (!jeu) {
            ui::ouvrir();
            creer_fenetre();
            jeu->show();
        }
        auto m = titre();
        // jeu is expected to be null afterwards, which alone would not prove the window was
        // destroyed. A QPointer clears itself only when its object dies.
        QPointer<QWidget> fenetre = jeu;
        QPointer<QFrame> F1 = m->F1;
        if (par_bouton)
            cliquer(bouton(m->F1, "Quitter le jeu"));
        else
            jeu->close();
        vider_les_suppressions();
        EXPECT_EQ(jeu, nullptr);
        EXPECT_EQ(canvas_cible, nullptr);
        EXPECT_TRUE(systeme::ferme());
        EXPECT_TRUE(fenetre.isNull());
        // F1 is a child of the window, so it has to die along with it.
        EXPECT_TRUE(F1.isNull());
    }
}
