// SPDX-License-Identifier: GPL-3.0-or-later
// The title menu with a large leaderboard on a PostgreSQL server over the
// loopback, next to libpq's own fetch of the ranking query: every arrival at
// the title reads every row. Results are written to stderr; the menu's
// diagnostic line goes to a file, as when a player's output is redirected.
#include "app/fenetre.h"
#include "app/globaux.h"
#include "bench/commun/plancher.h"
#include "bench/commun/serveur.h"
#include "bench/menus/menu_titre.h"
#include "menus/menu_p.h"
#include "store/classement.h"
#include "ui/pont.h"
#include "ui/widgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <iostream>

namespace {

using banc::construire;
using banc::detruire;
using banc::tableau_de;
using banc::vider_sortie;

constexpr const char* texte_classement =
    "SELECT Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score FROM players "
    "ORDER BY Score DESC";

// Both measured in every iteration, one right after the other, on two
// connections to the same server. The iteration's time is the menu's.
void BM_TitreContreLibpq(benchmark::State& state) {
    const std::string connexion = banc::table_serveur(state.range(0));
    classement.ouvrir_serveur(connexion);
    ConnexionEssai plancher(connexion);
    banc::Duree nue, titre;
    for (auto _ : state) {
        vider_sortie();
        const banc::Instant t0 = banc::Instant::maintenant();
        if (banc::pas_de_libpq(plancher.pg(), texte_classement) != state.range(0))
            state.SkipWithError("nombre de lignes");
        const banc::Instant t1 = banc::Instant::maintenant();
        auto m = construire();
        const banc::Instant t2 = banc::Instant::maintenant();
        if (tableau_de(*m)->model()->rowCount() != state.range(0)) state.SkipWithError("lignes");
        detruire(std::move(m));
        nue.ajouter(t0, t1);
        titre.ajouter(t1, t2);
        state.SetIterationTime(std::chrono::duration<double>(t2.mur - t1.mur).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["libpq_ms"] = nue.mur_ms / n;
    state.counters["titre_ms"] = titre.mur_ms / n;
    state.counters["rapport"] = titre.mur_ms / nue.mur_ms;
    classement.fermer();
}
BENCHMARK(BM_TitreContreLibpq)->Arg(100000)->Arg(1000000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5);

class Rapport : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (banc::mesuree(r)) lignes_.push_back(r);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Run& r : lignes_)
            GetOutputStream() << "Menu titre sur serveur ÷ libpq seul, " << r.run_name.args
                              << " lignes : " << r.counters.at("rapport").value
                              << " (temps réel : " << r.counters.at("titre_ms").value
                              << " ms contre " << r.counters.at("libpq_ms").value << " ms)\n";
    }

private:
    std::vector<Run> lignes_;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir d;
    ui::ouvrir();
    creer_fenetre();
    jeu->show();
    const int sortie = open(d.filePath("sortie.txt").toLocal8Bit().constData(),
                            O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(sortie, STDOUT_FILENO);
    Rapport rapport;
    rapport.SetOutputStream(&std::cerr);
    rapport.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    arretson();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    classement.fermer();
    return 0;
}
