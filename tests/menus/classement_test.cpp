// SPDX-License-Identifier: GPL-3.0-or-later
// The leaderboard screen: its rows as the store ranks them, its table and
// scroll bar, its diagnostic line, and a store that cannot be read.
#include "commun/capture.h"
#include "commun/acces.h"
#include "commun/texte_coupe.h"
#include "outils.h"
#include "ui/couleurs.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QWheelEvent>

#include <sqlite3.h>

using essai::bouton;
using essai::cliquer;
using essai::ligne;
using essai::tableau;

namespace {

class EcranClassement : public essai::EnvMenu {
protected:
    // Many rows in one transaction: one commit instead of one per row.
    void joueurs(int n) {
        ASSERT_EQ(sqlite3_exec(essai::db(classement), "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
        for (int i = 0; i < n; ++i)
            cursor.insertion_record("joueur" + std::to_string(i), i % 40, i % 7, (i % 40) / 10.0,
                                    i * 0.5);
        ASSERT_EQ(sqlite3_exec(essai::db(classement), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    }
};

QScrollBar* barre(QWidget* F2) {
    for (auto* b : F2->findChildren<QScrollBar*>())
        if (b->parentWidget() == F2) return b;
    return nullptr;
}

// The row at the table's top edge.
int premiere_visible(QTableView* t) { return t->indexAt(QPoint(5, 5)).row(); }

}  // namespace

TEST_F(EcranClassement, MeilleurScoreDAbordPlacesConsecutives) {
    const std::string sql = "Robert'); DROP TABLE players;--";
    cursor.insertion_record("moyen", 10, 2, 1.0, 8.59);
    cursor.insertion_record(sql, 5, 0, 0.5, 2.5);
    cursor.insertion_record("négatif", 1, 9, 0.1, -0.2);
    cursor.insertion_record("alice", 20, 0, 2.0, 40.0);
    cursor.insertion_record("égal_a", 7, 1, 0.7, 4.2);
    cursor.insertion_record("zéro", 0, 0, 0.0, 0.0);
    cursor.insertion_record("égal_b", 7, 1, 0.7, 4.2);
    cursor.insertion_record("rien", 0, 5, 0.0, -0.0);

    auto m = titre();
    QTableView* t = tableau(m->F2);
    ASSERT_EQ(t->model()->rowCount(), 8);
    EXPECT_EQ(ligne(t, 0), (QStringList{"1", "alice", "20", "0", "2.0", "40.0"}));
    EXPECT_EQ(ligne(t, 1), (QStringList{"2", "moyen", "10", "2", "1.0", "8.59"}));
    // Equal scores: two different places, one after the other.
    EXPECT_EQ(ligne(t, 2)[0], "3");
    EXPECT_EQ(ligne(t, 3)[0], "4");
    EXPECT_EQ((QSet<QString>{ligne(t, 2)[1], ligne(t, 3)[1]}), (QSet<QString>{"égal_a", "égal_b"}));
    EXPECT_EQ(ligne(t, 4), (QStringList{"5", QString::fromStdString(sql), "5", "0", "0.5", "2.5"}));
    // A negative zero keeps its sign and stands with the zeros.
    EXPECT_EQ((QSet<QStringList>{ligne(t, 5).mid(1), ligne(t, 6).mid(1)}),
              (QSet<QStringList>{{"zéro", "0", "0", "0.0", "0.0"}, {"rien", "0", "5", "0.0", "-0.0"}}));
    EXPECT_EQ(ligne(t, 7), (QStringList{"8", "négatif", "1", "9", "0.1", "-0.2"}));

    // Only the places are aligned by us: centred.
    const auto* modele = t->model();
    EXPECT_EQ(modele->index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    for (int c = 1; c < 6; ++c) EXPECT_FALSE(modele->index(0, c).data(Qt::TextAlignmentRole).isValid());
}

TEST_F(EcranClassement, TableauEtBarreCommeDecrits) {
    joueurs(3);
    auto m = titre();
    cliquer(bouton(m->F1, "Classement"));
    QTableView* t = tableau(m->F2);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->geometry(), QRect(40, 20, 1200, 500));
    QScrollBar* b = barre(m->F2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->orientation(), Qt::Vertical);
    EXPECT_EQ(b->geometry(), QRect(1242, 20, b->sizeHint().width(), 500));
    EXPECT_TRUE(b->isVisible());
    // Three rows fit: nothing to scroll.
    essai::laisser_tourner(std::chrono::milliseconds(50));
    EXPECT_EQ(b->minimum(), 0);
    EXPECT_EQ(b->maximum(), 0);
    // The table's own bars never show: ours stands beside it.
    EXPECT_EQ(t->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(t->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    QStringList entetes;
    for (int c = 0; c < t->model()->columnCount(); ++c)
        entetes << t->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(entetes, (QStringList{"Classement", "Pseudo", "CiblesTouchées", "ClicsRatés",
                                    "CiblesTouchés/Secondes", "Score"}));
    // The columns fill the table and no more.
    EXPECT_EQ(t->horizontalHeader()->length(), t->viewport()->width());

    EXPECT_EQ(t->horizontalHeader()->font().family(), "Liberation Sans Narrow");
    EXPECT_EQ(t->horizontalHeader()->font().pointSize(), 13);
    EXPECT_EQ(t->font().family(), "Liberation Sans");
    EXPECT_EQ(t->font().pointSize(), 20);
    EXPECT_EQ(t->style()->name().toLower(), "fusion");
    for (int r = 0; r < 3; ++r) EXPECT_EQ(t->visualRect(t->model()->index(r, 1)).height(), 45);
    EXPECT_EQ(t->visualRect(t->model()->index(1, 1)).top() - t->visualRect(t->model()->index(0, 1)).top(),
              45);
    // A white table, not the panel's gray.
    EXPECT_NE(t->palette().color(QPalette::Base), ui::couleur("gray"));

    QPushButton* retour = bouton(m->F2, "Retour");
    EXPECT_EQ(retour->pos(), QPoint(50, 576));
    EXPECT_EQ(retour->size(), retour->sizeHint());
    EXPECT_EQ(retour->font().pointSize(), 40);
}

TEST_F(EcranClassement, BarreEtTableauDefilentEnsemble) {
    joueurs(300);
    auto m = titre();
    cliquer(bouton(m->F1, "Classement"));
    QTableView* t = tableau(m->F2);
    QScrollBar* b = barre(m->F2);
    // What a player sees a moment after the screen shows.
    essai::laisser_tourner(std::chrono::milliseconds(100));
    ASSERT_GT(b->maximum(), 0);
    EXPECT_EQ(b->maximum(), t->verticalScrollBar()->maximum());
    // A page is what the table shows.
    EXPECT_EQ(b->pageStep(), t->verticalScrollBar()->pageStep());
    EXPECT_GT(b->pageStep(), 5);
    EXPECT_EQ(premiere_visible(t), 0);

    // The scroll bar moves the table.
    b->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_GT(b->value(), 0);
    EXPECT_EQ(premiere_visible(t), b->value());
    b->setValue(b->maximum());
    EXPECT_EQ(t->model()->index(premiere_visible(t), 0).data().toString(),
              QString::number(b->maximum() + 1));
    EXPECT_TRUE(t->viewport()->rect().contains(t->visualRect(t->model()->index(299, 0))));

    // The table moved by other means moves the slider.
    t->scrollToTop();
    EXPECT_EQ(b->value(), 0);
    QWheelEvent molette(QPointF(100, 100), t->viewport()->mapToGlobal(QPointF(100, 100)), QPoint(),
                        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(t->viewport(), &molette);
    EXPECT_GT(b->value(), 0);
    EXPECT_EQ(b->value(), premiere_visible(t));
    t->scrollTo(t->model()->index(250, 0));
    EXPECT_EQ(b->value(), t->verticalScrollBar()->value());
    EXPECT_TRUE(t->viewport()->rect().contains(t->visualRect(t->model()->index(250, 0))));
}

TEST_F(EcranClassement, LignesEcritesUneFoisSurUneLigne) {
    essai::capturer_sortie();
    auto vide = titre();
    EXPECT_EQ(essai::sortie_capturee(), "[]\n");
    EXPECT_EQ(tableau(vide->F2)->model()->rowCount(), 0);

    cursor.insertion_record("alice", 20, 0, 2.0, 40.0);
    cursor.insertion_record("l'as", 13, 4, 1.3, 14.3);
    cursor.insertion_record("rien", 0, 5, 0.0, -0.0);
    cliquer(bouton(vide->F1, "Jouer"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    essai::capturer_sortie();
    start_Menu();
    EXPECT_EQ(essai::sortie_capturee(),
              "[('alice', 20, 0, 2.0, 40.0), ('l\\'as', 13, 4, 1.3, 14.3), ('rien', 0, 5, 0.0, -0.0)]\n");
}

TEST_F(EcranClassement, MagasinIlisibleTableVide) {
    cursor.insertion_record("alice", 20, 0, 2.0, 40.0);
    classement.fermer();
    essai::capturer_sortie();
    essai::capturer_erreurs();
    auto m = titre();
    const std::string erreurs = essai::erreurs_capturees();
    EXPECT_EQ(essai::sortie_capturee(), "");
    EXPECT_EQ(std::count(erreurs.begin(), erreurs.end(), '\n'), 1) << erreurs;
    EXPECT_TRUE(m->F1->isVisible());
    cliquer(bouton(m->F1, "Classement"));
    QTableView* t = tableau(m->F2);
    EXPECT_EQ(t->model()->rowCount(), 0);
    EXPECT_EQ(t->model()->headerData(0, Qt::Horizontal).toString(), "Classement");
}

namespace {

// A press, a drag and a release on the heading row, as a mouse sends them.
void glisser(QHeaderView* h, QPoint de, QPoint a) {
    QWidget* v = h->viewport();
    auto envoyer = [v](QEvent::Type type, QPoint p, Qt::MouseButtons boutons) {
        QMouseEvent e(type, QPointF(p), v->mapToGlobal(QPointF(p)), Qt::LeftButton, boutons,
                      Qt::NoModifier);
        QApplication::sendEvent(v, &e);
    };
    envoyer(QEvent::MouseButtonPress, de, Qt::LeftButton);
    // In small steps, past the drag distance, the way a hand moves.
    for (int i = 1; i <= 10; ++i)
        envoyer(QEvent::MouseMove, de + (a - de) * i / 10, Qt::LeftButton);
    envoyer(QEvent::MouseButtonRelease, a, Qt::NoButton);
    QCoreApplication::processEvents();
}

}  // namespace

TEST_F(EcranClassement, EntetesSansEffet) {
    joueurs(3);
    auto m = titre();
    cliquer(bouton(m->F1, "Classement"));
    QTableView* t = tableau(m->F2);
    QHeaderView* h = t->horizontalHeader();
    essai::laisser_tourner(std::chrono::milliseconds(50));
    const auto etat = [&] {
        QStringList s;
        for (int c = 0; c < 6; ++c)
            s << QString("%1:%2:%3").arg(h->logicalIndex(c)).arg(h->sectionPosition(c)).arg(h->sectionSize(c));
        for (int r = 0; r < 3; ++r) s << ligne(t, r).join('|');
        return s.join("  ").toStdString();
    };
    const std::string avant = etat();
    const auto milieu = [&](int c) {
        return QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
    };
    struct Geste {
        const char* quoi;
        QPoint de, a;
    };
    const Geste gestes[] = {
        {"Pseudo glissé sur Score", milieu(1), milieu(5)},
        {"Score glissé sur Classement", milieu(5), milieu(0)},
        // The line between two headings, where a resizable section is grabbed.
        {"bord de Pseudo tiré", QPoint(h->sectionViewportPosition(2) - 1, h->height() / 2),
         QPoint(h->sectionViewportPosition(2) + 80, h->height() / 2)},
        {"clic sur Score", milieu(5), milieu(5)},
        {"clic sur Pseudo", milieu(1), milieu(1)},
    };
    for (const Geste& g : gestes) {
        glisser(h, g.de, g.a);
        EXPECT_EQ(etat(), avant) << g.quoi;
        EXPECT_FALSE(h->isSortIndicatorShown()) << g.quoi;
    }
    EXPECT_FALSE(h->sectionsMovable());
    EXPECT_FALSE(h->sectionsClickable());
    EXPECT_FALSE(t->isSortingEnabled());
}

TEST_F(EcranClassement, NomsEntiersCoupesParLeBord) {
    // A legal name too wide for its column: shown as stored, the column's
    // edge cutting it, never shortened with "…".
    cursor.insertion_record("mmmmmmmmmmmmmmm", 20, 0, 2.0, 40.0);
    auto m = titre();
    cliquer(bouton(m->F1, "Classement"));
    QTableView* t = tableau(m->F2);
    essai::laisser_tourner(std::chrono::milliseconds(50));
    EXPECT_EQ(t->textElideMode(), Qt::ElideNone);
    const QModelIndex nom = t->model()->index(0, 1);
    EXPECT_EQ(nom.data().toString(), "mmmmmmmmmmmmmmm");
    const int marge = essai::marge_droite_du_texte(t, nom);
    const int points = QFontMetrics(t->font()).horizontalAdvance(QChar(0x2026));
    EXPECT_GE(marge, 0);
    EXPECT_LT(marge, points / 2) << "le nom s'arrête avant le bord de sa colonne";
}

TEST_F(EcranClassement, ClavierCommeDansUneListe) {
    // The keys move from row to row, as in a list of rows; the column of
    // the cell clicked stays where it was.
    joueurs(300);
    auto m = titre();
    cliquer(bouton(m->F1, "Classement"));
    QTableView* t = tableau(m->F2);
    essai::laisser_tourner(std::chrono::milliseconds(50));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(2, 3)).center());
    ASSERT_EQ(t->currentIndex(), t->model()->index(2, 3));
    // A page up lands as many whole rows above as the table is high,
    // counted from the current row's top.
    const int page = (t->viewport()->height() + 44) / 45;
    struct Touche {
        Qt::Key touche;
        int ligne;
    };
    const Touche touches[] = {
        {Qt::Key_Down, 3},   {Qt::Key_End, 299},  {Qt::Key_PageUp, 299 - page},
        {Qt::Key_Right, 299 - page}, {Qt::Key_Left, 299 - page}, {Qt::Key_Tab, 299 - page},
        {Qt::Key_Home, 0},   {Qt::Key_Up, 0},
    };
    for (const Touche& k : touches) {
        QTest::keyClick(t, k.touche);
        EXPECT_EQ(t->currentIndex(), t->model()->index(k.ligne, 3)) << "touche " << int(k.touche);
        // The whole row is the selection.
        const auto choisis = t->selectionModel()->selectedRows();
        ASSERT_EQ(choisis.size(), 1) << "touche " << int(k.touche);
        EXPECT_EQ(choisis[0].row(), k.ligne);
    }
    // At the end of the list whole rows stand from the top, the last one
    // wholly shown, the space under it left empty.
    QTest::keyClick(t, Qt::Key_End);
    const QRect derniere = t->visualRect(t->model()->index(299, 0));
    EXPECT_LE(derniere.bottom(), t->viewport()->height());
    EXPECT_EQ(t->visualRect(t->model()->index(premiere_visible(t), 0)).top(), 0);
}
