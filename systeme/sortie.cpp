// SPDX-License-Identifier: GPL-3.0-or-later
#include "systeme/sortie.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

namespace systeme {

namespace {
// Writes of at most PIPE_BUF bytes to a pipe that poll finds writable never
// block: the writer can always stop when asked.
constexpr std::size_t morceau = PIPE_BUF;
// How long stopping lets the writer finish: a line begun is ended if the
// reader makes room for it within fin_ligne, and the writer is then waited
// for up to delai_fin; only a descriptor stuck in the middle of a write (a
// terminal stopped by Ctrl+S) ever uses it all.
constexpr auto fin_ligne = std::chrono::milliseconds(150);
constexpr auto delai_fin = std::chrono::milliseconds(200);
}  // namespace

Sortie::~Sortie() {
    arreter();
    if (fil_.joinable()) fil_.detach();
    for (int fd : reveil_)
        if (fd != -1) close(fd);
}

void Sortie::ecrire(std::string ligne) {
    ligne.push_back('\n');
    std::lock_guard l(verrou_);
    if (perdue_ || arret_ || (en_attente_ > 0 && en_attente_ + ligne.size() > plafond)) {
        perdus_ += ligne.size();
        return;
    }
    if (!fil_.joinable()) {
        demarrer();
        if (perdue_) {
            perdus_ += ligne.size();
            return;
        }
    }
    en_attente_ += ligne.size();
    file_.push_back({std::move(ligne), nullptr});
    travail_.notify_one();
}

void Sortie::ecrire(std::function<std::string()> faire, std::size_t estimation) {
    const std::size_t compte = estimation + 1;
    {
        std::lock_guard l(verrou_);
        if (!perdue_ && !arret_ && (en_attente_ == 0 || en_attente_ + compte <= plafond)) {
            if (!fil_.joinable()) demarrer();
            if (!perdue_) {
                en_attente_ += compte;
                file_.push_back({{}, std::move(faire), compte});
                travail_.notify_one();
                return;
            }
        }
    }
    // Dropped: made here all the same, so that what was lost is counted.
    const std::size_t n = faire().size() + 1;
    std::lock_guard l(verrou_);
    perdus_ += n;
}

bool Sortie::vider(std::chrono::milliseconds limite) {
    std::unique_lock l(verrou_);
    return progres_.wait_for(l, limite, [this] { return file_.empty(); });
}

std::uint64_t Sortie::perdus() {
    std::lock_guard l(verrou_);
    return perdus_;
}

void Sortie::arreter() {
    std::unique_lock l(verrou_);
    if (!arret_) fin_arret_ = std::chrono::steady_clock::now() + fin_ligne;
    arret_ = true;
    if (!fil_.joinable()) return;
    travail_.notify_one();
    // Wakes the writer out of its wait for room.
    [[maybe_unused]] const auto n = ::write(reveil_[1], "x", 1);
    if (progres_.wait_for(l, delai_fin, [this] { return fini_; })) {
        l.unlock();
        fil_.join();
        l.lock();
    } else {
        // Stuck inside a write: the process ends without it. It still owns
        // the front line, which stays in the queue.
        fil_.detach();
        compter_reste(l, true);
        return;
    }
    compter_reste(l, false);
}

// Everything still queued, but the front line if the writer still owns it,
// is taken out and counted as lost; the lines not yet made are made for it
// here, out of the lock.
void Sortie::compter_reste(std::unique_lock<std::mutex>& l, bool garder_tete) {
    std::vector<std::function<std::string()>> a_faire;
    // From the back: that leaves the front line where the writer reads it.
    while (file_.size() > (garder_tete ? 1u : 0u)) {
        if (file_.back().faire) {
            // Counted below as made, not as estimated.
            en_attente_ -= file_.back().estimation;
            a_faire.push_back(std::move(file_.back().faire));
        }
        file_.pop_back();
    }
    perdus_ += en_attente_;
    en_attente_ = 0;
    if (a_faire.empty()) return;
    l.unlock();
    std::uint64_t octets = 0;
    for (const auto& faire : a_faire) octets += faire().size() + 1;
    l.lock();
    perdus_ += octets;
}

void Sortie::demarrer() {
    if (pipe2(reveil_, O_CLOEXEC | O_NONBLOCK) != 0) {
        perdue_ = true;
        return;
    }
    fil_ = std::thread([this] { boucle(); });
}

// Waits, at most delai_ms (-1: until woken to stop), until the descriptor
// takes a write. True when a write will not block.
bool Sortie::place_pour(int delai_ms) {
    pollfd p[2] = {{fd_, POLLOUT, 0}, {reveil_[0], POLLIN, 0}};
    const int n = delai_ms < 0 ? 2 : 1;
    for (;;) {
        const int prets = poll(p, nfds_t(n), delai_ms);
        if (prets < 0 && errno == EINTR) continue;
        if (prets <= 0) return false;
        if (p[0].revents) return true;
        // Woken to stop: the wake-up pipe is emptied, the caller looks again.
        char tampon[16];
        while (::read(reveil_[0], tampon, sizeof tampon) > 0) {
        }
        return false;
    }
}

// Whether a line of n bytes not yet begun can be written whole without
// waiting for the reader. A pipe tells how many bytes it holds and how many
// it can hold, but it holds them in pages: what it holds may spread over one
// page more than its size, and so may the line. Any other descriptor takes
// the line if it takes a write at all (a file, a terminal).
bool Sortie::tient_entiere(std::size_t n) const {
    struct stat s{};
    if (fstat(fd_, &s) == 0 && S_ISFIFO(s.st_mode)) {
        const int capacite = fcntl(fd_, F_GETPIPE_SZ);
        int dedans = 0;
        const long page = sysconf(_SC_PAGESIZE);
        if (capacite > 0 && page > 0 && ioctl(fd_, FIONREAD, &dedans) == 0 && dedans >= 0) {
            const auto pages = [&](std::size_t octets) {
                return (octets + std::size_t(page) - 1) / std::size_t(page) + 1;
            };
            return pages(std::size_t(dedans)) + pages(n) <= std::size_t(capacite) / std::size_t(page);
        }
    }
    pollfd p{fd_, POLLOUT, 0};
    return poll(&p, 1, 0) > 0;
}

void Sortie::boucle() {
    std::unique_lock l(verrou_);
    for (;;) {
        travail_.wait(l, [this] { return arret_ || !file_.empty(); });
        if (file_.empty()) break;
        // Only this thread removes lines, and adding to a deque keeps its
        // elements in place: the front line can be read unlocked.
        if (file_.front().faire) {
            const auto faire = std::move(file_.front().faire);
            file_.front().faire = nullptr;
            l.unlock();
            std::string faite = faire();
            faite.push_back('\n');
            l.lock();
            // Stopping may have counted the queue as lost meanwhile, the
            // estimate with it.
            en_attente_ -= std::min(en_attente_, file_.front().estimation);
            en_attente_ += faite.size();
            file_.front().estimation = 0;
            file_.front().texte = std::move(faite);
            continue;
        }
        const std::string& ligne = file_.front().texte;
        const char* debut = ligne.data() + ecrit_;
        const std::size_t reste = ligne.size() - ecrit_;
        const std::size_t n = std::min(morceau, reste);
        const bool arret = arret_;
        const bool entamee = ecrit_ > 0;
        const auto fin = fin_arret_;
        l.unlock();
        // Running, the writer waits for room as long as it takes. Stopping,
        // it begins no line that the descriptor cannot take whole at once,
        // and ends the one begun if the reader makes room soon enough: a
        // reader is never left with half a line.
        bool pret;
        if (!arret) {
            pret = place_pour(-1);
        } else if (!entamee) {
            pret = tient_entiere(reste);
        } else {
            const auto d = std::chrono::ceil<std::chrono::milliseconds>(
                fin - std::chrono::steady_clock::now());
            pret = d.count() > 0 && place_pour(int(d.count()));
        }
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
            if (ecrit_ == file_.front().texte.size()) {
                file_.pop_front();
                ecrit_ = 0;
            }
            progres_.notify_all();
        } else if (pret && erreur != EINTR && erreur != EAGAIN) {
            // The line is lost either way; a full disk may recover, a pipe
            // with no reader or a closed descriptor never will.
            abandonner_ligne();
            if (erreur == EPIPE || erreur == EBADF) {
                perdue_ = true;
                compter_reste(l, false);
            }
            progres_.notify_all();
        } else if (!pret && arret) {
            // No room, already stopping: the rest stays unwritten.
            break;
        }
    }
    fini_ = true;
    progres_.notify_all();
}

void Sortie::abandonner_ligne() {
    const std::size_t reste = file_.front().texte.size() - ecrit_;
    perdus_ += reste;
    en_attente_ -= reste;
    file_.pop_front();
    ecrit_ = 0;
}

}  // namespace systeme
