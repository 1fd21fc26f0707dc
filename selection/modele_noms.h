#pragma once
// The stored names as a list model: the rows keep the query's own strings
// and become display text only when a row is drawn, so a list of 100 000
// names fills as fast as the query returns.
#include <QAbstractListModel>
#include <QSize>

#include <string>
#include <vector>

class ModeleNoms : public QAbstractListModel {
public:
    // hauteur_ligne: the height of one row, the same for every row, so the
    // view never measures the names one by one.
    ModeleNoms(QObject* parent, int hauteur_ligne);

    // Replaces every row by the names, in their order.
    void remplir(std::vector<std::string> noms);
    // The name of a row, exactly as stored.
    const std::string& nom(int ligne) const { return noms_[std::size_t(ligne)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<std::string> noms_;
    int hauteur_ligne_;
};
