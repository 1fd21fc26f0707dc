// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The leaderboard table's model: the place (the tree column) then the five
// named columns, read from the rows fetched once when the title menu was built.
// The view asks only for the rows it shows, so a million players cost no more
// to show than ten.
#include "menus/textes_classement.h"

#include <QAbstractTableModel>

#include <memory>

class ModeleClassement : public QAbstractTableModel {
public:
    // The rows are shared with the diagnostic line, which is written from
    // them on another thread.
    ModeleClassement(std::shared_ptr<const TextesClassement> lignes, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::shared_ptr<const TextesClassement> lignes_;
};
