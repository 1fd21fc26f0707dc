// SPDX-License-Identifier: GPL-3.0-or-later
#include "selection/modele_noms.h"

#include "store/classement.h"
#include "store/panne.h"
#include "ui/pont.h"

ModeleNoms::ModeleNoms(QObject* parent, int hauteur_ligne)
    : QAbstractListModel(parent), hauteur_ligne_(hauteur_ligne) {}

void ModeleNoms::remplir(Curseur& c) {
    // Read away from the UI thread into buffers of this call's own; the
    // rows change only once the read has ended.
    std::string noms;
    std::vector<std::size_t> fins;
    try {
        ui::hors_ui([&] {
            c.parcourir_liste_noms([&](std::string_view nom) {
                noms += nom;
                fins.push_back(noms.size());
            });
        });
    } catch (const ErreurClassement& e) {
        // What was read before the failure is not a list of the names.
        noms.clear();
        fins.clear();
        signaler_panne(e);
    }
    beginResetModel();
    noms_ = std::move(noms);
    fins_ = std::move(fins);
    noms_.shrink_to_fit();
    fins_.shrink_to_fit();
    endResetModel();
}

std::string_view ModeleNoms::vue(int ligne) const {
    const std::size_t i = std::size_t(ligne);
    const std::size_t debut = i == 0 ? 0 : fins_[i - 1];
    return std::string_view(noms_).substr(debut, fins_[i] - debut);
}

int ModeleNoms::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(fins_.size());
}

QVariant ModeleNoms::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(fins_.size())) return {};
    switch (role) {
    case Qt::DisplayRole: {
        const std::string_view nom = vue(index.row());
        return QString::fromUtf8(nom.data(), qsizetype(nom.size()));
    }
    case Qt::SizeHintRole:
        // Width is the view's business; only the row height is fixed here.
        return QSize(1, hauteur_ligne_);
    default:
        return {};
    }
}
