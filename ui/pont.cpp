// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pont.h"

#include "systeme/entrees.h"
#include "systeme/fermeture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

#include <deque>
#include <exception>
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
// Once the UI thread has taken a request (commencee), its worker waits for
// it to end even when the window closes meanwhile: f may write into the
// worker's stack, which must outlive it, and a step that ran must never be
// reported as not run.
struct Demande {
    std::function<void()> f;
    bool commencee = false;
    bool faite = false;
};
std::deque<std::shared_ptr<Demande>> demandes;

// The hors_ui waits under way; UI thread only. Requests are held meanwhile.
int attentes = 0;

// Runs on the UI thread, woken by a posted call: carries out every request
// that is waiting.
void traiter_demandes() {
    if (attentes > 0) return;
    for (;;) {
        std::shared_ptr<Demande> d;
        {
            std::lock_guard l(verrou);
            if (est_ferme || demandes.empty()) return;
            d = std::move(demandes.front());
            demandes.pop_front();
            d->commencee = true;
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
// A hors_ui thread posts it FIN, allocated the same way, when its work is
// done: it only wakes the waiting UI thread, which then looks whether its
// own work is the one.
class Facteur : public QObject {
public:
    static inline const QEvent::Type DEMANDE = QEvent::Type(QEvent::registerEventType());
    static inline const QEvent::Type FIN = QEvent::Type(QEvent::registerEventType());

protected:
    bool event(QEvent* e) override {
        if (e->type() == FIN) return true;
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
        // run, even if a test opens the bridge again. One the UI thread has
        // already begun is not here: its worker waits for its end.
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
    reveil.wait(l, [&] { return d->faite || (est_ferme && !d->commencee); });
    return d->faite;
}

bool hors_ui(const std::function<void()>& travail) {
    if (!sur_fil_ui() || !QCoreApplication::instance() || !facteur) {
        travail();
        return !systeme::ferme();
    }
    if (systeme::ferme()) return false;
    std::mutex m;
    bool fini = false;
    std::exception_ptr erreur;
    std::thread fil([&] {
        auto* reveil_ui = new QEvent(Facteur::FIN);
        try {
            travail();
        } catch (...) {
            erreur = std::current_exception();
        }
        {
            std::lock_guard l(m);
            fini = true;
        }
        QCoreApplication::postEvent(facteur, reveil_ui);
    });
    {
        const systeme::EntreesRetenues retenues;
        ++attentes;
        // The events are handled here rather than in an event loop of its
        // own: a nested loop may also carry out the deletions the screen's
        // handler asked for before the wait (the pressed button's frame,
        // the object behind it), under that handler's feet. The close ends
        // the wait as it does the game: every store wait ends on it, and so
        // does travail.
        for (;;) {
            {
                std::lock_guard l(m);
                if (fini) break;
            }
            if (systeme::ferme()) break;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        --attentes;
    }
    // After a close travail ends within one slice of the store's waits; its
    // captures point into the caller's frame, which must outlive it.
    fil.join();
    // Requests that came meanwhile are served from the game's own loop.
    bool en_attente;
    {
        std::lock_guard l(verrou);
        en_attente = !demandes.empty() && !est_ferme;
    }
    if (en_attente) QCoreApplication::postEvent(facteur, new QEvent(Facteur::DEMANDE));
    if (erreur) std::rethrow_exception(erreur);
    return !systeme::ferme();
}

}  // namespace ui
