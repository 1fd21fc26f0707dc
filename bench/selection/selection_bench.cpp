// SPDX-License-Identifier: GPL-3.0-or-later
// The player selection screen over many stored names: filling the list
// (affichageJoueurs) next to SQLite's own stepping of the name-list query
// over the same rows, the whole screen, and scrolling.
//
// The floor is what no list can beat: the statement prepared and stepped
// through SQLite's C API, each name read, nothing kept.
#include "app/fenetre.h"
#include "app/globaux.h"
#include "bench/commun/plancher.h"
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
#include <time.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace {

// The name-list query, as the game runs it.
constexpr const char* texte_liste_noms = "SELECT Pseudo FROM players ORDER BY Pseudo";

QTemporaryDir* dossier = nullptr;

// One store file per size, filled once per run. Names the rule would
// accept: 5 to 15 lower-case letters, some accented.
void magasin(long n) {
    static std::map<long, std::string> fichiers;
    auto& chemin = fichiers[n];
    const bool neuf = chemin.empty();
    if (neuf) chemin = dossier->filePath(QString("noms-%1.db").arg(n)).toStdString();
    classement.ouvrir(chemin);
    if (!neuf) return;
    std::mt19937 hasard(42);
    sqlite3* db = essai::db(classement);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT OR IGNORE INTO players(Pseudo, CiblesTouchées, ClicsRatés, "
                       "CiblesParSec, Score) VALUES(?, 10, 1, 1.0, 9.5)",
                       -1, &st, nullptr);
    long faites = 0;
    while (faites < n) {
        const std::string nom = banc::nom_au_hasard(hasard);
        sqlite3_bind_text(st, 1, nom.data(), int(nom.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        faites += sqlite3_changes(db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // The first run pulls the file into the page cache; the measured runs
    // all find it there.
    cursor.requete_liste_noms();
}

void vider_evenements() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}


// affichageJoueurs (the query, the list filled, placed and linked to its
// scroll bar), and the floor right before it in every iteration, so that the
// machine's load weighs on them alike. The list's layout by the view, which
// the view does at the next turn of the event loop, is timed apart.
void BM_ListeContreSQLite(benchmark::State& etat) {
    magasin(etat.range(0));
    banc::Duree nue, liste, mise_en_page;
    for (auto _ : etat) {
        auto m = nouveau_menu(std::string());
        m->Choix_du_pseudo();
        const banc::Instant t0 = banc::Instant::maintenant();
        if (banc::pas_de_sqlite(essai::db(classement), texte_liste_noms) != etat.range(0))
            etat.SkipWithError("nombre de noms");
        const banc::Instant t1 = banc::Instant::maintenant();
        m->affichageJoueurs();
        const banc::Instant t2 = banc::Instant::maintenant();
        m->LB1->doItemsLayout();
        const banc::Instant t3 = banc::Instant::maintenant();
        if (m->LB1->model()->rowCount() != etat.range(0)) etat.SkipWithError("liste");
        nue.ajouter(t0, t1);
        liste.ajouter(t1, t2);
        mise_en_page.ajouter(t2, t3);
        etat.SetIterationTime(std::chrono::duration<double>(t2.mur - t1.mur).count());
        ui::detruire(m->F1);
        m.reset();
        vider_evenements();
    }
    const double n = static_cast<double>(etat.iterations());
    etat.counters["sqlite_ms"] = nue.mur_ms / n;
    etat.counters["liste_ms"] = liste.mur_ms / n;
    etat.counters["rapport"] = liste.mur_ms / nue.mur_ms;
    etat.counters["rapport_cpu"] = liste.cpu_ms / nue.cpu_ms;
    etat.counters["mise_en_page_ms"] = mise_en_page.mur_ms / n;
    etat.counters["rapport_avec_mise_en_page"] = (liste.mur_ms + mise_en_page.mur_ms) / nue.mur_ms;
}

// The whole screen as the player first sees it: the frame, the prompts, the
// list, its layout by the view and one full repaint.
void BM_EcranComplet(benchmark::State& etat) {
    magasin(etat.range(0));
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
    magasin(etat.range(0));
    auto m = ouvrir_selection();
    vider_evenements();
    QScrollBar* barre = m->SB1;
    bool bas = false;
    for (auto _ : etat) {
        bas = !bas;
        barre->setValue(bas ? barre->maximum() : 0);
        m->LB1->viewport()->repaint();
    }
    if (barre->maximum() != etat.range(0) - 7) etat.SkipWithError("la liste n'a pas défilé");
    ui::detruire(m->F1);
    m.reset();
    vider_evenements();
}

// Prints the ratios of this very run to the floor.
class Rapport : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (banc::mesuree(r) && r.run_name.function_name == "BM_ListeContreSQLite")
                lignes_.push_back(r);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Run& r : lignes_)
            std::printf("affichageJoueurs ÷ SQLite seul, %s noms : %.3f (temps réel : %.1f ms "
                        "contre %.1f ms), %.3f (CPU) ; avec la mise en page de la liste par "
                        "la vue (%.1f ms), %.3f\n",
                        r.run_name.args.c_str(), r.counters.at("rapport").value,
                        r.counters.at("liste_ms").value, r.counters.at("sqlite_ms").value,
                        r.counters.at("rapport_cpu").value,
                        r.counters.at("mise_en_page_ms").value,
                        r.counters.at("rapport_avec_mise_en_page").value);
    }

private:
    std::vector<Run> lignes_;
};

}  // namespace

BENCHMARK(BM_ListeContreSQLite)->Arg(100000)->Arg(1000000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EcranComplet)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Defilement)->Arg(100000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir d;
    dossier = &d;
    ui::ouvrir();
    creer_fenetre();
    jeu->show();
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    arretson();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    classement.fermer();
    return 0;
}
