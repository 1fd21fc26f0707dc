// The player selection screen over 100 000 stored names: building the list
// against the bare name-list query over the same rows, and scrolling.
#include "app/fenetre.h"
#include "app/globaux.h"
#include "commun/acces.h"
#include "selection/menu.h"
#include "store/classement.h"
#include "ui/pont.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QFrame>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace {

constexpr int nombre_de_noms = 100000;

// Names the rule would accept: 5 to 15 lower-case letters, some accented.
void remplir_magasin() {
    std::mt19937 hasard(42);
    const char* lettres[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                             "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
                             "é", "è", "à", "ç", "ß", "œ"};
    std::uniform_int_distribution<int> longueur(5, 15), lettre(0, 31);
    sqlite3* db = essai::db(classement);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT OR IGNORE INTO players(Pseudo, CiblesTouchées, ClicsRatés, "
                       "CiblesParSec, Score) VALUES(?, 10, 1, 1.0, 9.5)",
                       -1, &st, nullptr);
    int n = 0;
    while (n < nombre_de_noms) {
        std::string nom;
        for (int i = longueur(hasard); i > 0; --i) nom += lettres[lettre(hasard)];
        sqlite3_bind_text(st, 1, nom.data(), int(nom.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        n += sqlite3_changes(db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

void vider_evenements() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_RequeteListeNoms(benchmark::State& etat) {
    for (auto _ : etat) benchmark::DoNotOptimize(cursor.requete_liste_noms());
}

// affichageJoueurs alone: the query, filling the list, placing it and its
// scroll bar and linking them.
void BM_AffichageJoueurs(benchmark::State& etat) {
    for (auto _ : etat) {
        etat.PauseTiming();
        auto m = nouveau_menu(std::string());
        m->Choix_du_pseudo();
        etat.ResumeTiming();
        m->affichageJoueurs();
        etat.PauseTiming();
        ui::detruire(m->F1);
        m.reset();
        vider_evenements();
        etat.ResumeTiming();
    }
}

// The whole screen as the player first sees it: the frame, the prompts, the
// list, its layout by the view and one full repaint.
void BM_EcranComplet(benchmark::State& etat) {
    for (auto _ : etat) {
        auto m = ouvrir_selection();
        m->LB1->doItemsLayout();
        jeu->repaint();
        etat.PauseTiming();
        ui::detruire(m->F1);
        m.reset();
        vider_evenements();
        etat.ResumeTiming();
    }
}

// One jump of the scroll bar between the two ends of the list, with the
// list repainted at its new place.
void BM_Defilement(benchmark::State& etat) {
    auto m = ouvrir_selection();
    vider_evenements();
    QScrollBar* barre = m->SB1;
    bool bas = false;
    for (auto _ : etat) {
        bas = !bas;
        barre->setValue(bas ? barre->maximum() : 0);
        m->LB1->viewport()->repaint();
    }
    if (barre->maximum() != nombre_de_noms - 7) etat.SkipWithError("la liste n'a pas défilé");
    ui::detruire(m->F1);
    m.reset();
    vider_evenements();
}

// Prints the ratios of the screens to the bare query, from this very run
// (the medians when the run has repetitions).
class Rapport : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred && (r.run_type == Run::RT_Iteration ||
                                      r.aggregate_name == "median"))
                temps_[r.run_name.function_name] = {r.GetAdjustedRealTime(),
                                                    r.GetAdjustedCPUTime()};
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // CPU time too: on a shared machine the wall clock also counts the
        // other programs' turns.
        const auto nue = temps_["BM_RequeteListeNoms"];
        if (nue.first <= 0 || nue.second <= 0) return;
        for (const char* nom : {"BM_AffichageJoueurs", "BM_EcranComplet"})
            if (temps_.count(nom))
                std::printf("%s / BM_RequeteListeNoms : %.3f (temps réel), %.3f (CPU)\n", nom,
                            temps_[nom].first / nue.first, temps_[nom].second / nue.second);
    }

private:
    std::map<std::string, std::pair<double, double>> temps_;
};

}  // namespace

BENCHMARK(BM_RequeteListeNoms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AffichageJoueurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EcranComplet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Defilement)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dossier;
    classement.ouvrir(dossier.filePath("ClassementDesJoueurs.db").toStdString());
    remplir_magasin();
    ui::ouvrir();
    creer_fenetre();
    jeu->show();

    // The query's first run pulls the file into the page cache; the
    // measured runs should all find it there.
    cursor.requete_liste_noms();
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    classement.fermer();
    return 0;
}
