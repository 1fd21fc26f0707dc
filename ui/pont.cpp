#include "ui/pont.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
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

// Workers the process waits for at exit. A finished worker is joined when
// the next one starts, so a long evening of rounds keeps no dead threads.
struct Fil {
    std::thread t;
    std::shared_ptr<std::atomic<bool>> fini;
};
std::mutex verrou_fils;
std::deque<Fil> fils;

// What a worker waits on; shared with the queued call, which may still be
// in the event queue after the worker has given up.
struct Demande {
    std::function<void()> f;
    bool faite = false;
    // Set when the worker stopped waiting: f may point into its stack.
    bool abandonnee = false;
};

}  // namespace

void ouvrir() {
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
    {
        std::lock_guard l(verrou);
        if (est_ferme) return false;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [d] {
            // The close flag is only set on the UI thread, so testing it here
            // cannot race with the window going away while f runs.
            {
                std::lock_guard l(verrou);
                if (est_ferme || d->abandonnee) return;
            }
            d->f();
            {
                std::lock_guard l(verrou);
                d->faite = true;
            }
            reveil.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock l(verrou);
    reveil.wait(l, [&] { return d->faite || est_ferme; });
    if (!d->faite) d->abandonnee = true;
    return d->faite;
}

bool pause(std::chrono::milliseconds duree) {
    std::unique_lock l(verrou);
    return !reveil.wait_for(l, duree, [] { return est_ferme; });
}

void lancer_fil(std::function<void()> travail) {
    auto fini = std::make_shared<std::atomic<bool>>(false);
    std::deque<Fil> termines;
    {
        std::lock_guard l(verrou_fils);
        for (auto it = fils.begin(); it != fils.end();) {
            if (it->fini->load()) {
                termines.push_back(std::move(*it));
                it = fils.erase(it);
            } else {
                ++it;
            }
        }
        fils.push_back({std::thread([travail = std::move(travail), fini] {
                            travail();
                            fini->store(true);
                        }),
                        fini});
    }
    for (auto& f : termines) f.t.join();
}

void attendre_fils() {
    for (;;) {
        Fil f;
        {
            std::lock_guard l(verrou_fils);
            if (fils.empty()) return;
            f = std::move(fils.front());
            fils.pop_front();
        }
        if (f.t.joinable()) f.t.join();
    }
}

}  // namespace ui
