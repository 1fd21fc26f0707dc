// SPDX-License-Identifier: GPL-3.0-or-later
// The round's clock and the press-to-judged latency, measured in real rounds
// under the real event loop: several rounds on the machine as it is, then as
// many with both cores kept busy by two "yes > /dev/null" processes, since a
// busy machine gives a player extra time. Figures go to stderr; the game's
// diagnostic prints go to stdout (send them to /dev/null).
//
//   round_bench [rounds]   rounds of each kind (default 3)
#include "app/fenetre.h"
#include "app/globaux.h"
#include "commun/lecture_canevas.h"
#include "round/fils.h"
#include "round/partie.h"
#include "round/reglages.h"
#include "ui/canevas.h"
#include "ui/pont.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

extern char** environ;

using horloge = std::chrono::steady_clock;

namespace {

std::optional<QRectF> cible() {
    for (const auto& e : essai::elements(*canvas_cible))
        if (e.genre == essai::Element::Rectangle) return e.cadre;
    return std::nullopt;
}

// Sends a press straight to the play canvas and returns how long judging
// it took: counters, log and, for a hit, the new target on the scene.
double presser_us(QPoint p) {
    QMouseEvent pression(QEvent::MouseButtonPress, p, canvas_cible->viewport()->mapToGlobal(p),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    const auto t0 = horloge::now();
    QCoreApplication::sendEvent(canvas_cible->viewport(), &pression);
    return std::chrono::duration<double, std::micro>(horloge::now() - t0).count();
}

double centile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
}

// Two "yes" writing to /dev/null: one per core.
std::vector<pid_t> occuper_les_coeurs() {
    std::vector<pid_t> pids;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char yes[] = "yes";
    char* argv[] = {yes, nullptr};
    for (int i = 0; i < 2; ++i) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, "yes", &actions, nullptr, argv, environ) == 0) pids.push_back(pid);
    }
    posix_spawn_file_actions_destroy(&actions);
    return pids;
}

void liberer(const std::vector<pid_t>& pids) {
    for (pid_t p : pids) kill(p, SIGTERM);
    for (pid_t p : pids) waitpid(p, nullptr, 0);
}

struct Mesure {
    double rapport;
    // From one number drawn to the next, in ms: the pause and what each
    // tick adds to it. Its median is the tick as it mostly is, the total
    // also carries the odd tick that another program's work delayed.
    std::vector<double> tics;
    std::vector<double> touches, rates;
};

// One round from its launch to the hand-over, pressed every 20 ms (faster
// than any hand) on the target or beside it while the ticks run.
Mesure une_manche() {
    horloge::time_point debut, fin, precedent;
    Mesure m;
    canvas_cible->trace = [&](const QString& op) {
        if (!op.startsWith('+')) return;
        const auto t = horloge::now();
        if (op == "+100") debut = t;
        else if (debut.time_since_epoch().count() && !fin.time_since_epoch().count())
            m.tics.push_back(std::chrono::duration<double, std::milli>(t - precedent).count());
        if (op == "+0") fin = t;
        precedent = t;
    };
    QTimer pressions;
    int n = 0;
    QObject::connect(&pressions, &QTimer::timeout, [&] {
        auto c = cible();
        if (!c || fin.time_since_epoch().count()) return;
        if (n++ % 2 == 0) {
            m.touches.push_back(presser_us(c->center().toPoint()));
        } else {
            const QPoint p(c->left() > 10 ? int(c->left()) - 5 : int(c->right()) + 5,
                           int(c->top()));
            m.rates.push_back(presser_us(p));
        }
    });
    pressions.start(20);
    lancer_partie("banc");
    QApplication::exec();
    canvas_cible->trace = nullptr;
    m.rapport = std::chrono::duration<double>(fin - debut).count() / 10.0;
    return m;
}

void rapporter(const char* machine, const std::vector<Mesure>& mesures) {
    std::vector<double> rapports, tics, touches, rates;
    for (const Mesure& m : mesures) {
        rapports.push_back(m.rapport);
        tics.insert(tics.end(), m.tics.begin(), m.tics.end());
        touches.insert(touches.end(), m.touches.begin(), m.touches.end());
        rates.insert(rates.end(), m.rates.begin(), m.rates.end());
    }
    std::fprintf(stderr, "horloge de manche, %s : durée des 100 tics / 10,000 s =", machine);
    for (double r : rapports) std::fprintf(stderr, " %.5f", r);
    std::fprintf(stderr, " ; médiane %.5f (cible <= 1.002)\n", centile(rapports, 0.5));
    std::fprintf(stderr, "un tic, %s : médiane %.3f ms, p90 %.3f ms, p99 %.3f ms (%zu tics)\n",
                 machine, centile(tics, 0.5), centile(tics, 0.9), centile(tics, 0.99),
                 tics.size());
    std::fprintf(stderr,
                 "pression -> jugée, %s : %zu touchées p50 %.1f us p99 %.1f us ; %zu ratées p50 "
                 "%.1f us p99 %.1f us (cible p99 < 500 us)\n",
                 machine, touches.size(), centile(touches, 0.5), centile(touches, 0.99),
                 rates.size(), centile(rates, 0.5), centile(rates, 0.99));
}

}  // namespace

int main(int argc, char** argv) {
    const int manches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QApplication app(argc, argv);
    ui::ouvrir();
    creer_fenetre();
    jeu->show();
    // exit, not quit: quit would first ask the window to close, which
    // shuts the game down.
    remise() = [](ResultatManche) {
        ui::sur_ui([] { QCoreApplication::exit(0); });
    };

    std::vector<Mesure> telle_quelle, occupee;
    for (int i = 0; i < manches; ++i) telle_quelle.push_back(une_manche());
    const std::vector<pid_t> yes = occuper_les_coeurs();
    for (int i = 0; i < manches; ++i) occupee.push_back(une_manche());
    liberer(yes);

    ui::fermer();
    attendre_fils();
    rapporter("machine telle quelle", telle_quelle);
    rapporter("deux coeurs occupés", occupee);
    return 0;
}
