// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the first painted title screen, next to a bare Qt window that
// opens and paints, in one run. The same bare window drawing one word is
// timed too: it shows how much of the difference is Qt's font set-up, which
// any screen with text pays.
//
//   menus_demarrage_bench [rounds]   the comparison (default 15 rounds)
//   menus_demarrage_bench --jeu      one start-up of the game (used by the
//                                    comparison; working directory = run/)
//
// Each round starts both programs as fresh processes, one after the other,
// in a copy of run/ with an empty store, and times from the spawn to the
// moment the child reports its first frame painted (monotonic clock, shared
// by every process). Medians are compared.
#include "app/demarrage.h"
#include "app/fenetre.h"
#include "app/globaux.h"
#include "ui/canevas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

long long maintenant_ns() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// Watches for the title screen's first paint: at start-up the one panel of
// the window that shows is the title screen.
class Guetteur : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!vu_ && e->type() == QEvent::Paint && jeu && o != canvas_cible) {
            auto* w = qobject_cast<QFrame*>(o);
            if (w && w->parentWidget() == jeu) {
                vu_ = true;
                QTimer::singleShot(0, [] {
                    std::printf("%lld\n", maintenant_ns());
                    std::fflush(stdout);
                    arretson();
                });
            }
        }
        return false;
    }

private:
    bool vu_ = false;
};

int un_demarrage(int argc, char** argv) {
    QApplication app(argc, argv);
    Guetteur g;
    app.installEventFilter(&g);
    return terminer_jeu(demarrer_jeu());
}

// Milliseconds from spawn to the child's first painted frame; -1 on failure.
double chronometrer(const std::string& programme, const std::vector<std::string>& args) {
    int tube[2];
    if (pipe(tube) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, tube[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, tube[0]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(programme.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const long long debut = maintenant_ns();
    const int rc = posix_spawn(&pid, programme.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(tube[1]);
    if (rc != 0) {
        close(tube[0]);
        return -1;
    }
    std::string sortie;
    char tampon[256];
    ssize_t n;
    while ((n = read(tube[0], tampon, sizeof tampon)) > 0) sortie.append(tampon, std::size_t(n));
    close(tube[0]);
    int statut = 0;
    waitpid(pid, &statut, 0);
    // The game also writes its diagnostic line: the time is the last line.
    const auto fin = sortie.find_last_not_of('\n');
    if (fin == std::string::npos) return -1;
    const auto ligne = sortie.rfind('\n', fin);
    const long long peint = std::atoll(sortie.c_str() + (ligne == std::string::npos ? 0 : ligne + 1));
    return peint > debut ? double(peint - debut) / 1e6 : -1;
}

double mediane(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool copier(const QString& de, const QString& vers) {
    QDir().mkpath(QFileInfo(vers).path());
    return QFile::copy(de, vers);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--jeu") == 0) return un_demarrage(argc, argv);

    const int tours = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    if (!getenv("QT_QPA_PLATFORM") && !getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    // The game's files, with no store: the first start makes an empty one.
    QTemporaryDir dossier;
    const QString run = ZENTIRO_RUN_DIR;
    for (const char* f : {"EcranTitre.png", "Audio/music.mp3", "Audio/gmSound.wav"})
        if (!copier(run + "/" + f, dossier.filePath(f))) {
            std::fprintf(stderr, "copie impossible : %s\n", f);
            return 1;
        }
    if (chdir(dossier.path().toLocal8Bit().constData()) != 0) return 1;

    const std::string soi = ZENTIRO_DEMARRAGE, minimale = ZENTIRO_FENETRE_MINIMALE;
    // One of each first, not counted: files cached, store created.
    chronometrer(soi, {"--jeu"});
    chronometrer(minimale, {});
    chronometrer(minimale, {"--texte"});

    // Per round, the three one right after the other; the ratios are taken
    // round by round, so a busy moment of the machine weighs on both sides.
    std::vector<double> jeu_ms, minimale_ms, texte_ms, rapports, rapports_texte;
    for (int i = 0; i < tours; ++i) {
        const double j = chronometrer(soi, {"--jeu"});
        const double m = chronometrer(minimale, {});
        const double t = chronometrer(minimale, {"--texte"});
        if (j < 0 || m < 0 || t < 0) {
            std::fprintf(stderr, "un démarrage n'a rien peint (tour %d)\n", i);
            return 1;
        }
        jeu_ms.push_back(j);
        minimale_ms.push_back(m);
        texte_ms.push_back(t);
        rapports.push_back(j / m);
        rapports_texte.push_back(j / t);
    }
    const char* plateforme = getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "xcb";
    std::printf("plateforme %s, %d tours, médianes :\n", plateforme, tours);
    std::printf("  écran titre du jeu, magasin vide   : %7.1f ms\n", mediane(jeu_ms));
    std::printf("  fenêtre Qt minimale                : %7.1f ms\n", mediane(minimale_ms));
    std::printf("  fenêtre Qt minimale avec un texte  : %7.1f ms\n", mediane(texte_ms));
    std::printf("  rapport jeu / fenêtre minimale     : %7.2f\n", mediane(rapports));
    std::printf("  rapport jeu / fenêtre avec texte   : %7.2f\n", mediane(rapports_texte));
    return 0;
}
