// SPDX-License-Identifier: GPL-3.0-or-later
// Times starts from outside, as a player sees them: from the moment a
// command is spawned to the moment the X server holds the title picture in a
// window on screen. Nothing runs inside the programs timed, so the game, its
// launcher and a bare Qt window are measured the same way.
//
//   chrono FOLDER ROUNDS NAME=COMMAND [NAME=COMMAND...]
//
// Every command runs in FOLDER (which holds EcranTitre.png), or in the
// folder DIR when it begins with "cd=DIR ", once unmeasured
// to warm the caches, then ROUNDS times, the commands one right after the
// other in each round, so that a busy moment of the machine weighs on all of
// them. Prints each command's median and, for every command after the
// first, the median of its round-by-round ratio to the first one and of its
// round-by-round difference with it.
//
// "Painted" means: one pixel of the title picture (the red centre of the
// target) reads back from the window with the picture's own colour. The
// window is found by the MapNotify it makes as a child of the root window,
// so run it with no window manager.
#include <QImage>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The picture sits at (670, -2) of the title screen; its target's centre.
constexpr int image_x = 670, image_y = -2;
constexpr int sonde_x = 1002, sonde_y = 368;

double maintenant_ms() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A window may vanish between its MapNotify and our reading of it.
int sans_erreur(Display*, XErrorEvent*) { return 0; }

struct Commande {
    std::string nom;
    std::string ligne;
};

Display* ecran = nullptr;
unsigned long attendu = 0;

// Milliseconds from spawn to the painted picture; -1 when nothing came.
double un_demarrage(const std::string& ligne) {
    // Events of an earlier start must not be taken for this one's.
    XSync(ecran, True);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Words split at spaces, no shell in between: only the command is timed.
    std::vector<std::string> mots;
    std::string dossier;
    for (std::size_t i = 0; i < ligne.size();) {
        const std::size_t j = std::min(ligne.find(' ', i), ligne.size());
        if (j > i) mots.push_back(ligne.substr(i, j - i));
        i = j + 1;
    }
    if (!mots.empty() && mots[0].rfind("cd=", 0) == 0) {
        dossier = mots[0].substr(3);
        mots.erase(mots.begin());
        posix_spawn_file_actions_addchdir_np(&actions, dossier.c_str());
    }
    std::vector<char*> argv;
    for (auto& m : mots) argv.push_back(m.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const double debut = maintenant_ms();
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;

    std::vector<Window> fenetres;
    double resultat = -1;
    while (maintenant_ms() - debut < 20000) {
        while (XPending(ecran)) {
            XEvent e;
            XNextEvent(ecran, &e);
            if (e.type == MapNotify) fenetres.push_back(e.xmap.window);
        }
        bool peint = false;
        for (Window f : fenetres) {
            XImage* im = XGetImage(ecran, f, sonde_x, sonde_y, 1, 1, AllPlanes, ZPixmap);
            if (!im) continue;
            peint = (XGetPixel(im, 0, 0) & 0xffffff) == attendu;
            XDestroyImage(im);
            if (peint) break;
        }
        if (peint) {
            resultat = maintenant_ms() - debut;
            break;
        }
        pollfd p{ConnectionNumber(ecran), POLLIN, 0};
        poll(&p, 1, fenetres.empty() ? 2 : 0);
        if (!fenetres.empty()) usleep(250);
    }
    // The launcher execs the game, so the process spawned is the game.
    kill(pid, SIGKILL);
    int statut = 0;
    waitpid(pid, &statut, 0);
    return resultat;
}

double mediane(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage : chrono DOSSIER TOURS NOM=COMMANDE...\n");
        return 2;
    }
    if (chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    const int tours = std::max(1, std::atoi(argv[2]));
    std::vector<Commande> commandes;
    for (int i = 3; i < argc; ++i) {
        const char* egal = std::strchr(argv[i], '=');
        if (!egal) return 2;
        commandes.push_back({std::string(argv[i], std::size_t(egal - argv[i])), egal + 1});
    }
    const QImage image("EcranTitre.png");
    if (image.isNull()) {
        std::fprintf(stderr, "EcranTitre.png illisible dans %s\n", argv[1]);
        return 1;
    }
    attendu = image.pixel(sonde_x - image_x, sonde_y - image_y) & 0xffffff;
    ecran = XOpenDisplay(nullptr);
    if (!ecran) {
        std::fprintf(stderr, "pas d'écran X\n");
        return 1;
    }
    XSetErrorHandler(sans_erreur);
    XSelectInput(ecran, DefaultRootWindow(ecran), SubstructureNotifyMask);

    for (const Commande& c : commandes)
        if (un_demarrage(c.ligne) < 0) {
            std::fprintf(stderr, "%s : rien de peint\n", c.nom.c_str());
            return 1;
        }
    std::vector<std::vector<double>> ms(commandes.size());
    for (int t = 0; t < tours; ++t)
        for (std::size_t i = 0; i < commandes.size(); ++i) {
            const double d = un_demarrage(commandes[i].ligne);
            if (d < 0) {
                std::fprintf(stderr, "%s : rien de peint (tour %d)\n", commandes[i].nom.c_str(), t);
                return 1;
            }
            ms[i].push_back(d);
        }
    for (std::size_t i = 0; i < commandes.size(); ++i)
        std::printf("  %-32s médiane %7.1f ms  (de %.1f à %.1f)\n", commandes[i].nom.c_str(),
                    mediane(ms[i]), *std::min_element(ms[i].begin(), ms[i].end()),
                    *std::max_element(ms[i].begin(), ms[i].end()));
    for (std::size_t i = 1; i < commandes.size(); ++i) {
        std::vector<double> rapports, ecarts;
        for (int t = 0; t < tours; ++t) {
            rapports.push_back(ms[i][t] / ms[0][t]);
            ecarts.push_back(ms[i][t] - ms[0][t]);
        }
        std::printf("  %-32s ÷ %s : %.2f   (écart médian %+.1f ms)\n", commandes[i].nom.c_str(),
                    commandes[0].nom.c_str(), mediane(rapports), mediane(ecarts));
    }
    return 0;
}
