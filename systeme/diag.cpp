// SPDX-License-Identifier: GPL-3.0-or-later
#include "systeme/diag.h"

#include "systeme/sortie.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace systeme {

namespace {

Sortie& sortie_standard() {
    static Sortie s(STDOUT_FILENO);
    return s;
}

Sortie& sortie_erreur() {
    static Sortie s(STDERR_FILENO);
    return s;
}

// systemd tells a service that its standard output is the journal by
// setting JOURNAL_STREAM to "device:inode" of that stream; a descriptor
// inherited elsewhere (a terminal opened from the desktop) does not match.
bool sortie_vers_journal() {
    const char* valeur = std::getenv("JOURNAL_STREAM");
    if (!valeur) return false;
    unsigned long long dev = 0, ino = 0;
    char reste = 0;
    if (std::sscanf(valeur, "%llu:%llu%c", &dev, &ino, &reste) != 2) return false;
    struct stat s{};
    if (fstat(STDOUT_FILENO, &s) != 0) return false;
    return s.st_dev == dev && s.st_ino == ino;
}

// Decided once: where standard output goes does not change while the game
// runs.
bool vers_journal() {
    static const bool journal = sortie_vers_journal();
    return journal;
}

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

void diag(std::string ligne) {
    if (!vers_journal()) sortie_standard().ecrire(std::move(ligne));
}

void diag(std::function<std::string()> faire, std::size_t estimation) {
    if (!vers_journal()) sortie_standard().ecrire(std::move(faire), estimation);
}

void signaler(const std::string& texte) { sortie_erreur().ecrire("Zentiro : " + texte); }

bool vider_traces(std::chrono::milliseconds limite) {
    const auto fin = std::chrono::steady_clock::now() + limite;
    const bool sortie = sortie_standard().vider(limite);
    const auto reste =
        std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now());
    return sortie_erreur().vider(std::max(reste, std::chrono::milliseconds(0))) && sortie;
}

void finir_traces() {
    sortie_standard().arreter();
    if (const std::uint64_t perdus = sortie_standard().perdus())
        signaler("traces perdues : " + std::to_string(perdus) +
                 " octets que la sortie standard n'a pas pu recevoir à temps");
    sortie_erreur().arreter();
}

}  // namespace systeme
