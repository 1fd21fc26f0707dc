// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/modele_classement.h"

#include "ui/texte.h"

#include <array>

namespace {

// The tree column's heading, then each named column's identifier, which is
// also its heading.
const std::array<const char*, 6> entetes = {"Classement",     "Pseudo",
                                            "CiblesTouchées", "ClicsRatés",
                                            "CiblesTouchés/Secondes", "Score"};

}  // namespace

ModeleClassement::ModeleClassement(std::shared_ptr<const TextesClassement> lignes,
                                   QObject* parent)
    : QAbstractTableModel(parent), lignes_(std::move(lignes)) {}

int ModeleClassement::rowCount(const QModelIndex& parent) const {
    // A tree view asks every row for children: there are none.
    return parent.isValid() ? 0 : static_cast<int>(lignes_->lignes());
}

int ModeleClassement::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entetes.size());
}

QVariant ModeleClassement::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto ligne = static_cast<std::size_t>(index.row());
    if (role == Qt::DisplayRole) {
        // The place is the row's position in the query's order, from 1, so
        // equal scores get different, consecutive places.
        if (index.column() == 0) return QString::number(index.row() + 1);
        // Made now, for a row about to be drawn: the rows keep no text.
        const auto colonne = static_cast<std::size_t>(index.column() - 1);
        if (const auto v = lignes_->texte_en_place(ligne, colonne)) return ui::qtexte_cellule(*v);
        return ui::qtexte(lignes_->cellule(ligne, colonne));
    }
    // The places are the only cells whose alignment is ours.
    if (role == Qt::TextAlignmentRole && index.column() == 0)
        return int(Qt::AlignCenter);  // read back with toInt() by the delegate
    return {};
}

QVariant ModeleClassement::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < static_cast<int>(entetes.size()))
        return QString::fromUtf8(entetes[static_cast<std::size_t>(section)]);
    return QAbstractTableModel::headerData(section, orientation, role);
}
