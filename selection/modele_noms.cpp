#include "selection/modele_noms.h"

ModeleNoms::ModeleNoms(QObject* parent, int hauteur_ligne)
    : QAbstractListModel(parent), hauteur_ligne_(hauteur_ligne) {}

void ModeleNoms::remplir(std::vector<std::string> noms) {
    beginResetModel();
    noms_ = std::move(noms);
    endResetModel();
}

int ModeleNoms::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(noms_.size());
}

QVariant ModeleNoms::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(noms_.size())) return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(noms_[std::size_t(index.row())]);
    case Qt::SizeHintRole:
        // Width is the view's business; only the row height is fixed here.
        return QSize(1, hauteur_ligne_);
    default:
        return {};
    }
}
