// The title menu with a large leaderboard: how long building it takes next
// to the bare ranking query over the same rows, what the table keeps in
// memory, and how long one scroll takes to show.
//
// The diagnostic line of a million rows goes to /dev/null: its formatting is
// measured, a terminal's drawing of 40 MB of text is not. Results are written
// to stderr.
#include "app/fenetre.h"
#include "app/globaux.h"
#include "commun/acces.h"
#include "menus/menu_p.h"
#include "store/classement.h"
#include "ui/pont.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <map>
#include <random>

namespace {

using horloge = std::chrono::steady_clock;

QTemporaryDir* dossier = nullptr;

// One store file per size, filled once per run; the cursor then points at it.
void magasin(long n) {
    static std::map<long, std::string> fichiers;
    auto& chemin = fichiers[n];
    const bool neuf = chemin.empty();
    if (neuf) chemin = dossier->filePath(QString("classement-%1.db").arg(n)).toStdString();
    classement.ouvrir(chemin);
    if (!neuf) return;
    std::mt19937 alea(42);
    std::uniform_int_distribution<int> touches(0, 40), rates(0, 15);
    sqlite3_exec(essai::db(classement), "BEGIN", nullptr, nullptr, nullptr);
    for (long i = 0; i < n; ++i) {
        const int hit = touches(alea), miss = rates(alea);
        cursor.insertion_record("joueur" + std::to_string(i), hit, miss, hit / 10.0,
                                hit * (hit / 10.0) - miss);
    }
    sqlite3_exec(essai::db(classement), "COMMIT", nullptr, nullptr, nullptr);
}

// A title menu built as start_Menu builds it, with the table's layout (which
// the view otherwise does at the next turn of the event loop) done now.
std::shared_ptr<menu_P> construire() {
    auto m = nouveau_menu_P();
    m->Setup_Menu();
    m->F2->findChild<QTreeView*>()->doItemsLayout();
    QCoreApplication::processEvents();
    return m;
}

void detruire(std::shared_ptr<menu_P> m) {
    ui::detruire(m->F1);
    ui::detruire(m->F2);
    ui::detruire(m->F4);
    m.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

double ms(horloge::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Both measured in every iteration, one right after the other, so that the
// machine's load weighs on them alike. The iteration's time is the menu's.
void BM_MenuContreRequete(benchmark::State& state) {
    magasin(state.range(0));
    double requete = 0, menu = 0;
    for (auto _ : state) {
        const auto t0 = horloge::now();
        {
            auto lignes = cursor.requete_classement();
            benchmark::DoNotOptimize(lignes.data());
        }
        const auto t1 = horloge::now();
        auto m = construire();
        const auto t2 = horloge::now();
        detruire(std::move(m));
        requete += ms(t1 - t0);
        menu += ms(t2 - t1);
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["requete_ms"] = requete / n;
    state.counters["menu_ms"] = menu / n;
    state.counters["rapport"] = menu / requete;
}
BENCHMARK(BM_MenuContreRequete)->Arg(100000)->Arg(1000000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5);

// Heap in use, the large blocks that malloc maps on their own included.
std::size_t tas() {
    const auto m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// What a built title menu keeps on the heap, beyond an empty one's.
void BM_Memoire(benchmark::State& state) {
    magasin(0);
    const std::size_t base0 = tas();
    auto vide = construire();
    const std::size_t menu_vide = tas() - base0;
    detruire(std::move(vide));

    magasin(state.range(0));
    double par_100k = 0, requete_100k = 0;
    for (auto _ : state) {
        const std::size_t avant = tas();
        {
            auto lignes = cursor.requete_classement();
            requete_100k = double(tas() - avant) / (double(state.range(0)) / 100000.0);
        }
        const std::size_t base = tas();
        auto m = construire();
        const std::size_t garde = tas() - base - menu_vide;
        par_100k = double(garde) / (double(state.range(0)) / 100000.0);
        detruire(std::move(m));
    }
    state.counters["Mo_par_100k_lignes"] = par_100k / 1e6;
    state.counters["Mo_par_100k_requete_seule"] = requete_100k / 1e6;
}
BENCHMARK(BM_Memoire)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// One move of the scroll bar to a random place, and the table repainted.
void BM_Defilement(benchmark::State& state) {
    magasin(state.range(0));
    auto m = construire();
    m->Ecran_Scores();
    QCoreApplication::processEvents();
    auto* t = m->F2->findChild<QTreeView*>();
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
    // Diagnostic lines away; the results go to stderr.
    const int nul = open("/dev/null", O_WRONLY);
    dup2(nul, STDOUT_FILENO);
    benchmark::ConsoleReporter rapport;
    rapport.SetOutputStream(&std::cerr);
    rapport.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    arretson();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    classement.fermer();
    return 0;
}
