// SPDX-License-Identifier: GPL-3.0-or-later
// The title menu with a large leaderboard, next to SQLite's own stepping of
// the ranking query over the same rows: how long building the menu takes,
// what its leaderboard keeps in memory, how long "Menu" takes to a painted
// title screen, and how long one scroll takes to show.
//
// The floor is what no leaderboard can beat: the statement prepared and
// stepped through SQLite's C API, each column of each row read in its own
// kind, nothing kept. The menu's diagnostic line goes to a file, as when a
// player's output is redirected; results are written to stderr.
#include "app/fenetre.h"
#include "app/navigation.h"
#include "app/globaux.h"
#include "bench/commun/plancher.h"
#include "commun/acces.h"
#include "bench/menus/menu_titre.h"
#include "menus/menu_p.h"
#include "menus/textes_classement.h"
#include "results/calcul.h"
#include "store/classement.h"
#include "systeme/diag.h"
#include "ui/pont.h"
#include "ui/widgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <random>

namespace {

using banc::construire;
using banc::detruire;
using banc::tableau_de;
using banc::vider_sortie;

// The ranking query, as the game runs it.
constexpr const char* texte_classement =
    "SELECT Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score FROM players "
    "ORDER BY Score DESC";

QTemporaryDir* dossier = nullptr;

// One store file per size, filled once per run; the game's connection then
// points at it. Rows as the game writes them: names of 5 to 15 lower-case
// letters, some accented, and rounds of 0 to 60 hits and 0 to 30 misses
// scored by the game's own rules.
void magasin(long n) {
    static std::map<long, std::string> fichiers;
    auto& chemin = fichiers[n];
    const bool neuf = chemin.empty();
    if (neuf) chemin = dossier->filePath(QString("classement-%1.db").arg(n)).toStdString();
    classement.ouvrir(chemin);
    if (!neuf) return;
    std::mt19937 alea(42);
    std::uniform_int_distribution<int> touches(0, 60), rates(0, 30);
    sqlite3* db = essai::db(classement);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO players VALUES(?,?,?,?,?)", -1, &st, nullptr);
    long faites = 0;
    while (faites < n) {
        const std::string nom = banc::nom_au_hasard(alea);
        const int hit = touches(alea), miss = rates(alea);
        const double hps = calcul_hps(hit);
        sqlite3_bind_text(st, 1, nom.data(), int(nom.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, hit);
        sqlite3_bind_int64(st, 3, miss);
        sqlite3_bind_double(st, 4, hps);
        sqlite3_bind_double(st, 5, calcul_score(hit, miss, hps));
        sqlite3_step(st);
        faites += sqlite3_changes(db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}


// Both measured in every iteration, one right after the other, so that the
// machine's load weighs on them alike. The iteration's time is the menu's.
void BM_TitreContreSQLite(benchmark::State& state) {
    magasin(state.range(0));
    banc::Duree nue, titre;
    for (auto _ : state) {
        vider_sortie();
        const banc::Instant t0 = banc::Instant::maintenant();
        if (banc::pas_de_sqlite(essai::db(classement), texte_classement) != state.range(0))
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
    state.counters["sqlite_ms"] = nue.mur_ms / n;
    state.counters["titre_ms"] = titre.mur_ms / n;
    state.counters["rapport"] = titre.mur_ms / nue.mur_ms;
    state.counters["rapport_cpu"] = titre.cpu_ms / nue.cpu_ms;
}
BENCHMARK(BM_TitreContreSQLite)->Arg(100000)->Arg(1000000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5);

// Where the menu's time goes beyond the floor, one layer at a time: the
// game's cursor handing each row over, the rows packed for the table (the
// query run again), the diagnostic line formatted from them, then written.
void BM_Parties(benchmark::State& state) {
    magasin(state.range(0));
    banc::Duree nue, curseur, paquet, diag, ecrit;
    for (auto _ : state) {
        vider_sortie();
        banc::Instant t0 = banc::Instant::maintenant();
        banc::pas_de_sqlite(essai::db(classement), texte_classement);
        banc::Instant t1 = banc::Instant::maintenant();
        nue.ajouter(t0, t1);
        cursor.parcourir_classement([](const LigneLue& l) {
            for (int c = 0; c < 5; ++c) benchmark::DoNotOptimize(l.genre(c));
        });
        t0 = banc::Instant::maintenant();
        curseur.ajouter(t1, t0);
        TextesClassement t;
        cursor.parcourir_classement([&](const LigneLue& l) { t.ajouter(l); });
        t.terminer();
        t1 = banc::Instant::maintenant();
        paquet.ajouter(t0, t1);
        const std::string ligne = texte_diag(t);
        t0 = banc::Instant::maintenant();
        diag.ajouter(t1, t0);
        std::fwrite(ligne.data(), 1, ligne.size(), stdout);
        std::fflush(stdout);
        t1 = banc::Instant::maintenant();
        ecrit.ajouter(t0, t1);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["sqlite_ms"] = nue.mur_ms / n;
    state.counters["curseur_ms"] = curseur.mur_ms / n;
    state.counters["paquet_ms"] = paquet.mur_ms / n;
    state.counters["diag_ms"] = diag.mur_ms / n;
    state.counters["ecriture_ms"] = ecrit.mur_ms / n;
}
BENCHMARK(BM_Parties)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// "Menu" pressed to the title screen painted: a new title menu as
// start_Menu builds it, then the whole window painted at once.
void BM_MenuJusquAuTitrePeint(benchmark::State& state) {
    magasin(state.range(0));
    for (auto _ : state) {
        vider_sortie();
        auto m = nouveau_menu_P();
        m->Setup_Menu();
        jeu->repaint();
        state.PauseTiming();
        detruire(std::move(m));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuJusquAuTitrePeint)->Arg(0)->Arg(100000)->Arg(1000000)
    ->Unit(benchmark::kMillisecond)->Iterations(5);

// Heap in use, the large blocks that malloc maps on their own included.
std::size_t tas() {
    const auto m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// What a built title menu keeps on the heap, beyond an empty one's; and,
// of that, the packed rows alone, beside the same rows kept plainly.
void BM_Memoire(benchmark::State& state) {
    // An empty title menu, built twice: the first one also sets up what
    // the toolkit keeps for the whole run (styles, fonts).
    magasin(0);
    detruire(construire());
    double base0 = double(tas());
    auto vide = construire();
    const double menu_vide = double(tas()) - base0;
    detruire(std::move(vide));

    magasin(state.range(0));
    const double centaines = double(state.range(0)) / 100000.0;
    double par_100k = 0, lignes_100k = 0, simples_100k = 0;
    // SQLite's page cache fills on the first query and stays: not ours.
    banc::pas_de_sqlite(essai::db(classement), texte_classement);
    for (auto _ : state) {
        base0 = double(tas());
        {
            TextesClassement t;
            cursor.parcourir_classement([&](const LigneLue& l) { t.ajouter(l); });
            t.terminer();
            lignes_100k = (double(tas()) - base0) / centaines;
        }
        // The same rows kept the plain way, one value each, as the store
        // hands them over: what packing them saves.
        {
            const double b = double(tas());
            std::vector<LigneClassement> v = cursor.requete_classement();
            simples_100k = (double(tas()) - b) / centaines;
            benchmark::DoNotOptimize(v.data());
        }
        vider_sortie();
        const double base = double(tas());
        auto m = construire();
        // The diagnostic line waits for the print writer with a share of
        // the rows; what the menu keeps is counted once it is written.
        systeme::vider_traces();
        par_100k = (double(tas()) - base - menu_vide) / centaines;
        detruire(std::move(m));
    }
    state.counters["Mo_par_100k_lignes"] = par_100k / 1e6;
    state.counters["dont_lignes_tassees_Mo"] = lignes_100k / 1e6;
    state.counters["lignes_simples_Mo"] = simples_100k / 1e6;
}
BENCHMARK(BM_Memoire)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// One move of the scroll bar to a random place, and the table repainted.
void BM_Defilement(benchmark::State& state) {
    magasin(state.range(0));
    auto m = construire();
    m->Ecran_Scores();
    QCoreApplication::processEvents();
    auto* t = tableau_de(*m);
    QScrollBar* barre = nullptr;
    for (auto* b : m->F2->findChildren<QScrollBar*>())
        if (b->parentWidget() == m->F2) barre = b;
    std::mt19937 alea(7);
    std::uniform_int_distribution<int> place(0, barre->maximum());
    for (auto _ : state) {
        barre->setValue(place(alea));
        t->viewport()->repaint();
    }
    detruire(std::move(m));
}
BENCHMARK(BM_Defilement)->Arg(10)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Prints the ratios of this very run to the floor.
class Rapport : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (banc::mesuree(r) && r.run_name.function_name == "BM_TitreContreSQLite")
                lignes_.push_back(r);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Run& r : lignes_)
            GetOutputStream() << "Menu titre ÷ SQLite seul, " << r.run_name.args << " lignes : "
                              << r.counters.at("rapport").value << " (temps réel : "
                              << r.counters.at("titre_ms").value << " ms contre "
                              << r.counters.at("sqlite_ms").value << " ms), "
                              << r.counters.at("rapport_cpu").value << " (CPU)\n";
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
    dossier = &d;
    ui::ouvrir();
    creer_fenetre();
    jeu->show();
    // Diagnostic lines to a file; the results go to stderr.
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
