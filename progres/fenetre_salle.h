// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Mes progrès" in room mode: the session's board on the projector, full
// screen and large enough to read from the back of a room, following each
// round as it is recorded. It only reads; what it reads and how it ranks
// is in progres/salle.h.
#include "progres/salle.h"

#include <QWidget>

#include <memory>
#include <string>

class QFileSystemWatcher;
class QGridLayout;
class QLabel;
class QTimer;
class HistoriqueFichier;

class FenetreSalle : public QWidget {
public:
    // `connexion` empty: the history file at `chemin`; otherwise the
    // server. `depuis`: the session's start in the history's UTC form;
    // `libelle` how the title names it.
    FenetreSalle(const std::string& connexion, const std::string& chemin, const std::string& depuis,
                 const QString& libelle);
    ~FenetreSalle() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void montrer(const std::vector<PartieSalle>& parties);
    void dire(const QString& ligne);
    void relire_fichier();

    std::string chemin_;
    std::string depuis_;
    QGridLayout* meilleures_ = nullptr;
    QGridLayout* dernieres_ = nullptr;
    QLabel* etat_ = nullptr;
    long long montree_ = -1;
    // The file's case: the open history and what its files looked like at
    // the last reading.
    std::unique_ptr<HistoriqueFichier> fichier_;
    std::string signature_;
    long long version_ = -1;
    QFileSystemWatcher* guet_ = nullptr;
    QTimer* releve_ = nullptr;
    // The server's case.
    std::unique_ptr<EcouteSalle> ecoute_;
};
