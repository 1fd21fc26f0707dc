#include "menus/ecran_classement.h"

#include "menus/apparence.h"
#include "menus/modele_classement.h"
#include "store/classement.h"
#include "store/panne.h"
#include "ui/diag.h"
#include "ui/polices.h"
#include "ui/widgets.h"

#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace {

constexpr int hauteur_ligne = 45;

// Every row has the same height, whatever its font asks for.
class DelegueLigne : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(hauteur_ligne);
        return s;
    }
};

TextesClassement lire_classement() {
    return sans_panne(
        [] {
            const std::vector<LigneClassement> lignes = cursor.requete_classement();
            ui::diag(texte_diag(lignes));
            return TextesClassement(lignes);
        },
        "classement illisible (", ")");
}

}  // namespace

void construire_classement(QFrame* F2, std::function<void()> retour) {
    auto* tableau = new QTreeView(F2);
    tableau->resize(1200, 500);
    ui::placer(tableau, 40, 20);

    auto* scrollbar = new QScrollBar(Qt::Vertical, F2);
    scrollbar->resize(scrollbar->sizeHint().width(), 500);
    ui::placer(scrollbar, 1242, 20);
    couleurs_par_defaut(scrollbar);
    tableau->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui::lier_defilement(tableau, scrollbar);

    couleurs_par_defaut(tableau);
    tableau->setStyle(style_clam());
    tableau->header()->setStyle(style_clam());
    tableau->setFont(ui::police("arial 20"));
    tableau->header()->setFont(ui::police("Impact 13"));
    tableau->setItemDelegate(new DelegueLigne(tableau));
    // Cells show the store's text as it is: a name wider than its column is
    // cut by the column's edge, not shortened with "…".
    tableau->setTextElideMode(Qt::ElideNone);
    // One height for all rows: the view then never measures a million of them.
    tableau->setUniformRowHeights(true);
    // Places are top-level rows with no children: no room kept for a branch.
    tableau->setRootIsDecorated(false);
    // Six equal columns that fill the table exactly, its border included, so
    // that it never scrolls sideways. Stretched sections cannot be resized by
    // hand either.
    tableau->header()->setSectionResizeMode(QHeaderView::Stretch);
    // Nothing reacts to a heading: a tree view's headings can be dragged
    // into another order by default, and clicked to sort when clickable.
    tableau->header()->setSectionsMovable(false);
    tableau->header()->setSectionsClickable(false);
    tableau->header()->setSortIndicatorShown(false);
    tableau->setSortingEnabled(false);

    tableau->setModel(new ModeleClassement(lire_classement(), tableau));

    QPushButton* B1 = ui::bouton(F2, "Retour", "Impact 40");
    couleurs_par_defaut(B1);
    QObject::connect(B1, &QPushButton::clicked, B1, [retour = std::move(retour)] { retour(); });
    ui::placer(B1, 50, 576);
}
