#include "ui/diag.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <mutex>

namespace ui {

namespace {
std::mutex verrou;
// Set once standard output is known to be gone (its reader has left, or
// it was never there): the prints are for diagnosis only, so from then on
// they are dropped instead of failing again on every line.
bool sortie_perdue = false;
}  // namespace

void proteger_sorties() {
    // A write to a pipe whose reader has left would otherwise kill the game
    // (zentiro | head -n 1); ignored, the write fails with EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);
    // A launcher may start us with 0, 1 or 2 closed. The next file opened
    // (the X server's socket, a font, the store) would then take that
    // number, and a print meant for stdout would land in it. /dev/null
    // holds the place.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int nul = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (nul != -1 && nul != fd) {
            dup2(nul, fd);
            close(nul);
        }
    }
}

void diag(const std::string& ligne) {
    std::lock_guard l(verrou);
    if (sortie_perdue) return;
    errno = 0;
    std::fwrite(ligne.data(), 1, ligne.size(), stdout);
    std::fputc('\n', stdout);
    if (std::fflush(stdout) == 0) return;
    const int erreur = errno;
    // The line is lost either way; a full disk may recover, a pipe with no
    // reader or a closed descriptor never will.
    std::clearerr(stdout);
    if (erreur == EPIPE || erreur == EBADF) sortie_perdue = true;
}

void signaler(const std::string& texte) {
    std::lock_guard l(verrou);
    const std::string ligne = "Zentiro : " + texte + "\n";
    std::fwrite(ligne.data(), 1, ligne.size(), stderr);
    std::fflush(stderr);
}

}  // namespace ui
