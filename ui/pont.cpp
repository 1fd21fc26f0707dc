// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pont.h"

#include "systeme/fermeture.h"

#include <QCoreApplication>
#include <QEvent>

#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace ui {
namespace {

// Requests wait on the close's own lock and condition, so that fermer()
// wakes them, the pauses and the store's waits with a single notify.
systeme::EtatFermeture& etat = systeme::etat_fermeture();
std::mutex& verrou = etat.verrou;
std::condition_variable& reveil = etat.reveil;
bool& est_ferme = etat.ferme;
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
        if (systeme::ferme()) return false;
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

}  // namespace ui
