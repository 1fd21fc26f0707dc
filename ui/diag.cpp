#include "ui/diag.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace ui {

namespace {

// What may wait for a slow reader: a few hundred presses' worth of click
// logs. A line that arrives while nothing waits is always taken, however
// long (the title's ranking line of a big store), so a reader that keeps up
// loses nothing.
constexpr std::size_t plafond = std::size_t(1) << 20;
// Writes of at most PIPE_BUF bytes to a pipe that poll finds writable never
// block: the writer can always stop when asked.
constexpr std::size_t morceau = PIPE_BUF;
// How long the way out lets a writer finish what is writable at once (a
// terminal, a file); only a descriptor stuck in the middle of a write
// (a terminal stopped by Ctrl+S) ever uses it all.
constexpr auto delai_fin = std::chrono::milliseconds(200);

// One output descriptor and the thread that writes to it.
class Sortie {
public:
    explicit Sortie(int fd) : fd_(fd) {}
    ~Sortie() { arreter(); }

    void ecrire(std::string ligne) {
        ligne.push_back('\n');
        std::lock_guard l(verrou_);
        if (perdue_ || arret_ || (en_attente_ > 0 && en_attente_ + ligne.size() > plafond)) {
            perdus_ += ligne.size();
            return;
        }
        if (!fil_.joinable()) demarrer();
        en_attente_ += ligne.size();
        file_.push_back(std::move(ligne));
        travail_.notify_one();
    }

    bool vider(std::chrono::milliseconds limite) {
        std::unique_lock l(verrou_);
        return progres_.wait_for(l, limite, [this] { return file_.empty(); });
    }

    std::uint64_t perdus() {
        std::lock_guard l(verrou_);
        return perdus_;
    }

    // Writes what is writable without waiting, then stops the thread. What
    // is left is counted as lost.
    void arreter() {
        std::unique_lock l(verrou_);
        if (!fil_.joinable()) return;
        arret_ = true;
        travail_.notify_one();
        // Wakes the writer out of its wait for room.
        [[maybe_unused]] const auto n = ::write(reveil_[1], "x", 1);
        if (progres_.wait_for(l, delai_fin, [this] { return fini_; })) {
            l.unlock();
            fil_.join();
            l.lock();
        } else {
            // Stuck inside a write: the process ends without it.
            fil_.detach();
        }
        perdus_ += en_attente_;
        en_attente_ = 0;
        file_.clear();
        fil_ = std::thread();
    }

private:
    void demarrer() {
        if (pipe2(reveil_, O_CLOEXEC | O_NONBLOCK) != 0) {
            perdue_ = true;
            return;
        }
        fil_ = std::thread([this] { boucle(); });
    }

    // Waits until the descriptor takes a write, or until woken to stop
    // (then only looks). True when a write will not block.
    bool attendre_place(bool arret) {
        pollfd p[2] = {{fd_, POLLOUT, 0}, {reveil_[0], POLLIN, 0}};
        for (;;) {
            const int n = poll(p, arret ? 1 : 2, arret ? 0 : -1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            if (p[0].revents) return true;
            // Woken: empty the wake-up pipe and look once more, without waiting.
            char tampon[16];
            while (::read(reveil_[0], tampon, sizeof tampon) > 0) {
            }
            p[1].revents = 0;
            arret = true;
        }
    }

    void boucle() {
        std::unique_lock l(verrou_);
        for (;;) {
            travail_.wait(l, [this] { return arret_ || !file_.empty(); });
            if (file_.empty()) break;
            // Only this thread removes lines, and adding to a deque keeps
            // its elements in place: the front line can be read unlocked.
            const std::string& ligne = file_.front();
            const char* debut = ligne.data() + ecrit_;
            const std::size_t n = std::min(morceau, ligne.size() - ecrit_);
            const bool arret = arret_;
            l.unlock();
            const bool pret = attendre_place(arret);
            ssize_t ecrits = -1;
            int erreur = 0;
            if (pret) {
                ecrits = ::write(fd_, debut, n);
                erreur = errno;
            }
            l.lock();
            if (ecrits > 0) {
                ecrit_ += std::size_t(ecrits);
                en_attente_ -= std::size_t(ecrits);
                if (ecrit_ == file_.front().size()) {
                    file_.pop_front();
                    ecrit_ = 0;
                }
                progres_.notify_all();
            } else if (pret && erreur != EINTR && erreur != EAGAIN) {
                // The line is lost either way; a full disk may recover, a
                // pipe with no reader or a closed descriptor never will.
                abandonner_ligne();
                if (erreur == EPIPE || erreur == EBADF) {
                    perdue_ = true;
                    while (!file_.empty()) abandonner_ligne();
                }
                progres_.notify_all();
            } else if (!pret && arret_) {
                // No room and asked to stop: the rest stays unwritten.
                break;
            }
        }
        fini_ = true;
        progres_.notify_all();
        l.unlock();
    }

    void abandonner_ligne() {
        const std::size_t reste = file_.front().size() - ecrit_;
        perdus_ += reste;
        en_attente_ -= reste;
        file_.pop_front();
        ecrit_ = 0;
    }

    const int fd_;
    std::mutex verrou_;
    std::condition_variable travail_;
    std::condition_variable progres_;
    std::deque<std::string> file_;
    // Bytes of the front line already written.
    std::size_t ecrit_ = 0;
    // Bytes queued and not yet written.
    std::size_t en_attente_ = 0;
    std::uint64_t perdus_ = 0;
    bool perdue_ = false;
    bool arret_ = false;
    bool fini_ = false;
    int reveil_[2] = {-1, -1};
    std::thread fil_;
};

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
    // Decided once: where standard output goes does not change while the
    // game runs.
    static const bool journal = sortie_vers_journal();
    if (journal) return;
    sortie_standard().ecrire(std::move(ligne));
}

void signaler(const std::string& texte) { sortie_erreur().ecrire("Zentiro : " + texte); }

bool vider_traces(std::chrono::milliseconds limite) {
    const auto fin = std::chrono::steady_clock::now() + limite;
    const bool sortie = sortie_standard().vider(limite);
    const auto reste =
        std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now());
    return sortie_erreur().vider(std::max(reste, std::chrono::milliseconds(0))) && sortie;
}

std::uint64_t octets_perdus() { return sortie_standard().perdus(); }

void finir_traces() {
    sortie_standard().arreter();
    if (const std::uint64_t perdus = sortie_standard().perdus())
        signaler("traces perdues : " + std::to_string(perdus) +
                 " octets que la sortie standard n'a pas pu recevoir à temps");
    sortie_erreur().arreter();
}

}  // namespace ui
