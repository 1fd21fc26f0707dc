// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window of "Mes progrès": a name chosen from a list, its rounds over
// time, one round in detail, and the CSV exports. Reading happens on a
// thread of its own, so the window answers while a server is slow; closing
// the window ends every wait at once.
#include "progres/analyse.h"
#include "progres/source.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QChartView;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScatterSeries;
class QStringListModel;

class FenetreProgres : public QWidget {
public:
    explicit FenetreProgres(std::unique_ptr<SourceProgres> source);
    ~FenetreProgres() override;

    // For the benchmark, which opens a name as a player would and waits for
    // the score chart: the name chosen in the list once it is read, and the
    // chart's view.
    void choisir_des_que_lu(const QString& nom) { a_choisir_ = nom; }
    QChartView* vue_scores() const { return vue_scores_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // Runs `lire` on a reading thread, then `montrer` with its result on
    // the UI thread, unless a later reading has been asked for meanwhile.
    // A store error becomes the window's one line.
    template <class T>
    void lire_puis(std::function<T()> lire, std::function<void(T)> montrer);
    void dire(const QString& ligne, bool erreur);

    void choisir_nom(const QString& nom);
    void montrer_parties(std::vector<PartieHistorique> parties);
    // What montrer_parties leaves until the score chart has been painted
    // once: the day's bests, the second chart, the round list and its
    // round in detail.
    void completer_parties(int affichage);
    // Runs `suite` once the score chart's next paint is done, or at once
    // when that chart is not on screen; later than a short while in any
    // case (a window left unpainted, minimised say).
    void apres_premiere_image(std::function<void()> suite);
    void choisir_partie(int index);
    void exporter_parties();
    void exporter_appuis();

    std::shared_ptr<SourceProgres> source_;
    std::vector<PartieHistorique> parties_;
    // The rounds' figures as drawn, kept for what is drawn after the
    // first frame.
    Progression progression_;
    // Counts the names shown: what is left for after the first frame of
    // one name is dropped once another is shown.
    int affichage_ = 0;
    std::string pseudo_;
    int demande_ = 0;
    QString a_choisir_;
    // One reading at a time: the source is not shared by two threads.
    std::shared_ptr<std::mutex> lecture_ = std::make_shared<std::mutex>();
    std::vector<std::thread> fils_;

    QLabel* etat_ = nullptr;
    QListWidget* noms_ = nullptr;
    QLabel* resume_ = nullptr;
    QChartView* vue_scores_ = nullptr;
    QChartView* vue_rythme_ = nullptr;
    QScatterSeries* jours_ = nullptr;
    QComboBox* choix_partie_ = nullptr;
    QStringListModel* modele_parties_ = nullptr;
    // The row of parties_ shown at each line of the round list.
    std::vector<std::size_t> lignes_partie_;
    // Whether each round's timing has been read (a file's list comes
    // without it).
    std::vector<bool> chronologies_lues_;
    QLabel* etat_partie_ = nullptr;
    QChartView* vue_temps_ = nullptr;
    QChartView* vue_secondes_ = nullptr;
    QChartView* vue_ecarts_ = nullptr;
    QPushButton* export_parties_ = nullptr;
    QPushButton* export_appuis_ = nullptr;
};
