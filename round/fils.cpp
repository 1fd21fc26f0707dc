// SPDX-License-Identifier: GPL-3.0-or-later
#include "round/fils.h"

#include <sys/prctl.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// A finished worker is joined when the next one starts, so a long evening
// of rounds keeps no dead threads.
struct Fil {
    std::thread t;
    std::shared_ptr<std::atomic<bool>> fini;
};
std::mutex verrou_fils;
// Never destroyed: the program may end by exit() with a worker not yet
// joined (Qt's own exit when the display goes away), and a joinable
// thread's destructor would abort instead. A record step still running
// then ends with the process, its transaction stored whole or not at all.
std::deque<Fil>& fils = *new std::deque<Fil>;

}  // namespace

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
                            // The round's clock is a hundred timed sleeps in a
                            // row; Linux's default 50 us of slack on each
                            // would add up to a visible drift.
                            prctl(PR_SET_TIMERSLACK, 1UL);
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
