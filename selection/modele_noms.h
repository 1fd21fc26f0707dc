// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stored names as a list model. The names are kept end to end in one
// buffer, as the query hands them over, and become display text only when a
// row is drawn: a list of a million names fills about as fast as SQLite
// steps through them.
#include <QAbstractListModel>
#include <QSize>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class Curseur;

class ModeleNoms : public QAbstractListModel {
public:
    // hauteur_ligne: the height of one row, the same for every row, so the
    // view never measures the names one by one.
    ModeleNoms(QObject* parent, int hauteur_ligne);

    // Replaces every row by the names of the name-list query, in its order,
    // read away from the UI thread (ui::hors_ui). A store that cannot be
    // read leaves the list empty and says why in one line on stderr.
    void remplir(Curseur& c);
    // The name of a row, exactly as stored.
    std::string nom(int ligne) const { return std::string(vue(ligne)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::string_view vue(int ligne) const;

    std::string noms_;
    // Where each name ends in noms_; it begins where the one before ends.
    std::vector<std::size_t> fins_;
    int hauteur_ligne_;
};
