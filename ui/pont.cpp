// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pont.h"

#include <QCoreApplication>
#include <QEvent>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace ui {
namespace {

// One lock and one condition for everything a worker can wait on, so that
// fermer() wakes them all with a single notify.
std::mutex verrou;
std::condition_variable reveil;
bool est_ferme = false;
std::thread::id fil_ui;

// What a worker waits on. Requests travel in our own queue, under the same
// lock as the close flag, rather than inside Qt's posted events: every hand
// over between threads then goes through a lock that ThreadSanitizer sees.
struct Demande {
    std::function<void()> f;
    bool faite = false;
};
std::deque<std::shared_ptr<Demande>> demandes;

// Runs on the UI thread, woken by a posted call: carries out every request
// that is waiting.
void traiter_demandes() {
    for (;;) {
        std::shared_ptr<Demande> d;
        {
            std::lock_guard l(verrou);
            if (est_ferme || demandes.empty()) return;
            d = std::move(demandes.front());
            demandes.pop_front();
        }
        d->f();
        {
            std::lock_guard l(verrou);
            d->faite = true;
        }
        reveil.notify_all();
    }
}

// Lives on the UI thread and wakes it for the waiting requests. A worker
// posts it an event it allocated before queueing its request under the lock,
// so the event, the request and everything the worker wrote before are
// handed over through that lock alone.
class Facteur : public QObject {
public:
    static inline const QEvent::Type DEMANDE = QEvent::Type(QEvent::registerEventType());

protected:
    bool event(QEvent* e) override {
        traiter_demandes();
        if (e->type() == DEMANDE) return true;
        return QObject::event(e);
    }
};
Facteur* facteur = nullptr;

}  // namespace

void ouvrir() {
    if (!facteur) facteur = new Facteur;
    std::lock_guard l(verrou);
    est_ferme = false;
    fil_ui = std::this_thread::get_id();
}

bool sur_fil_ui() { return std::this_thread::get_id() == fil_ui; }

bool ferme() {
    std::lock_guard l(verrou);
    return est_ferme;
}

void fermer() {
    {
        std::lock_guard l(verrou);
        est_ferme = true;
        // A waiting request may point into its worker's stack; it must never
        // run, even if a test opens the bridge again.
        demandes.clear();
    }
    reveil.notify_all();
}

bool sur_ui(const std::function<void()>& f) {
    if (sur_fil_ui()) {
        if (ferme()) return false;
        f();
        return true;
    }
    auto d = std::make_shared<Demande>();
    d->f = f;
    auto* reveil_ui = new QEvent(Facteur::DEMANDE);
    {
        std::lock_guard l(verrou);
        if (est_ferme) {
            delete reveil_ui;
            return false;
        }
        demandes.push_back(d);
    }
    QCoreApplication::postEvent(facteur, reveil_ui);
    std::unique_lock l(verrou);
    reveil.wait(l, [&] { return d->faite || est_ferme; });
    return d->faite;
}

bool pause(std::chrono::milliseconds duree) {
    std::unique_lock l(verrou);
    return !reveil.wait_for(l, duree, [] { return est_ferme; });
}

// The socket cannot join the condition that fermer() signals, so the wait is
// cut into slices of at most 10 ms with a look at the window in between: a
// close is seen within one slice, and a socket that turns ready is seen at
// once.
bool attendre_descripteur(int fd, bool lire, bool ecrire, std::chrono::milliseconds d) {
    using namespace std::chrono;
    const auto fin = steady_clock::now() + d;
    pollfd p{fd, static_cast<short>((lire ? POLLIN : 0) | (ecrire ? POLLOUT : 0)), 0};
    for (;;) {
        if (ferme()) return false;
        const auto reste = ceil<milliseconds>(fin - steady_clock::now());
        if (reste <= milliseconds::zero()) return false;
        const int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(reste.count(), 10)));
        // An error or a hang-up also counts as ready: the reader finds out.
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return true;
    }
}

}  // namespace ui
