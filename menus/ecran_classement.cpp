// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/ecran_classement.h"

#include "menus/apparence.h"
#include "menus/modele_classement.h"
#include "store/classement.h"
#include "store/panne.h"
#include "systeme/diag.h"
#include "ui/polices.h"
#include "ui/pont.h"
#include "ui/widgets.h"

#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <memory>

namespace {

constexpr int hauteur_ligne = 45;

// A table that scrolls and answers keys as a list of whole rows does.
class TableauClassement : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void scrollContentsBy(int dx, int dy) override {
        QTableView::scrollContentsBy(dx, dy);
        // At the end of its range a table lines its last row up with its
        // bottom edge and cuts the top one; a list keeps whole rows from the
        // top there too and leaves the space under the last one empty.
        const QScrollBar* v = verticalScrollBar();
        if (dy != 0 && v->maximum() > 0 && v->value() == v->maximum()) {
            verticalHeader()->setOffsetToSectionPosition(v->value());
            viewport()->update();
        }
    }

    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modificateurs) override {
        const int colonne = std::max(currentIndex().column(), 0);
        switch (action) {
        // Home and End go to the first and the last row, not along the row.
        case MoveHome:
            return model()->index(0, colonne);
        case MoveEnd:
            return model()->index(model()->rowCount() - 1, colonne);
        // A page up from the current row's top, as a page down goes.
        case MovePageUp: {
            const int ligne = rowAt(visualRect(currentIndex()).top() - viewport()->height());
            return model()->index(std::max(ligne, 0), colonne);
        }
        // The rows are the items: nothing lies to the left or the right.
        case MoveLeft:
        case MoveRight:
            return currentIndex();
        default:
            return QTableView::moveCursor(action, modificateurs);
        }
    }
};

// The rows are packed as SQLite steps them, then written out as the
// diagnostic line from the packed bytes, which give back every value as
// read: the query's pass stays light, and the line is built in one tight
// loop into room reserved once. The line is built by the thread that
// prints it: with 100 000 players it is 4 MB of fresh memory, which the
// title's first frame need not wait for. It is queued only once every row
// has been read, so a query that fails half-way prints nothing.
std::shared_ptr<const TextesClassement> lire_classement() {
    // Read away from the UI thread (ui::hors_ui); its failure is reported
    // here, as the read's own.
    auto lues = sans_panne(
        [] {
            std::shared_ptr<const TextesClassement> faites;
            ui::hors_ui([&] {
                auto lignes = std::make_shared<TextesClassement>();
                cursor.parcourir_classement([&](const LigneLue& l) { lignes->ajouter(l); });
                lignes->terminer();
                faites = std::move(lignes);
                systeme::diag([faites] { return texte_diag(*faites); }, taille_diag(*faites));
            });
            return faites;
        },
        "classement illisible (", ")");
    // A store that failed leaves an empty leaderboard.
    return lues ? lues : std::make_shared<const TextesClassement>();
}

}  // namespace

void construire_classement(QFrame* F2, std::function<void()> retour) {
    // A table view, set up to look and behave as a list of whole rows under
    // headings. A tree view would do the same, but it keeps some 70 bytes
    // per row for its own layout, several times what the rows themselves
    // take, and lays out a million of them on every arrival at the title;
    // a table view keeps only each row's height.
    auto* tableau = new TableauClassement(F2);
    tableau->resize(1200, 500);
    ui::placer(tableau, 40, 20);

    auto* scrollbar = new QScrollBar(Qt::Vertical, F2);
    scrollbar->resize(scrollbar->sizeHint().width(), 500);
    ui::placer(scrollbar, 1242, 20);
    couleurs_par_defaut(scrollbar);
    tableau->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui::lier_defilement(tableau, scrollbar);

    couleurs_par_defaut(tableau);
    QHeaderView* entetes = tableau->horizontalHeader();
    tableau->setStyle(style_clam());
    entetes->setStyle(style_clam());
    tableau->setFont(ui::police("arial 20"));
    entetes->setFont(ui::police("Impact 13"));
    // Cells show the store's text as it is: a name wider than its column is
    // cut by the column's edge, not shortened with "…".
    tableau->setTextElideMode(Qt::ElideNone);
    // Whole rows, one at a time, no grid and no row numbers of the table's
    // own: the places are the first column.
    tableau->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableau->setSelectionMode(QAbstractItemView::SingleSelection);
    tableau->setShowGrid(false);
    tableau->setWordWrap(false);
    tableau->setCornerButtonEnabled(false);
    // Tab leaves the table for the next widget, and no key edits a cell.
    tableau->setTabKeyNavigation(false);
    tableau->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableau->verticalHeader()->hide();
    // One height for all rows, never measured one by one.
    tableau->verticalHeader()->setMinimumSectionSize(1);
    tableau->verticalHeader()->setDefaultSectionSize(hauteur_ligne);
    tableau->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Headings as a list's: left-aligned, never shown as selected.
    entetes->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    entetes->setHighlightSections(false);
    // Six equal columns that fill the table exactly, its border included, so
    // that it never scrolls sideways. Stretched sections cannot be resized by
    // hand either.
    entetes->setSectionResizeMode(QHeaderView::Stretch);
    // Nothing reacts to a heading: no drag into another order, no click to
    // sort.
    entetes->setSectionsMovable(false);
    entetes->setSectionsClickable(false);
    entetes->setSortIndicatorShown(false);
    tableau->setSortingEnabled(false);

    tableau->setModel(new ModeleClassement(lire_classement(), tableau));

    QPushButton* B1 = ui::bouton(F2, "Retour", "Impact 40");
    couleurs_par_defaut(B1);
    QObject::connect(B1, &QPushButton::clicked, B1, [retour = std::move(retour)] { retour(); });
    ui::placer(B1, 50, 576);
}
