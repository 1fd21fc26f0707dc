// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One output descriptor written by a thread of its own, so that whoever
// prints never waits for whoever reads.
//
// A line is queued and the caller goes on at once. While the reader lags,
// lines wait in a queue bounded in bytes, lines given made and lines still
// to be made alike; once it is full, new lines are dropped whole and
// counted. The lines that are written keep their order and never mix.
// Stopping writes what the descriptor takes without waiting for a reader
// that has stopped reading, a line whole or not at all, and counts the rest
// as lost.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace systeme {

class Sortie {
public:
    // What may wait for a slow reader: a few hundred presses' worth of click
    // logs. A line that arrives while nothing waits is always taken, however
    // long (the title's ranking line of a big store), so a reader that keeps
    // up loses nothing.
    static constexpr std::size_t plafond = std::size_t(1) << 20;

    // fd stays the caller's: it is never closed here.
    explicit Sortie(int fd) : fd_(fd) {}
    ~Sortie();
    Sortie(const Sortie&) = delete;
    Sortie& operator=(const Sortie&) = delete;

    // Queues the line and a newline, or drops both and counts them.
    void ecrire(std::string ligne);
    // The same for a line that this thread makes when its turn comes, for a
    // long line whose making should not hold the caller up. Until it is
    // made it counts in the queue for `estimation` bytes (its newline left
    // out), what it will take once made, as near as the caller can tell:
    // what it keeps to make the line from waits in the queue too. Dropped,
    // it is made there to be counted.
    void ecrire(std::function<std::string()> faire, std::size_t estimation);
    // Waits, at most limite, until everything queued is written. True then.
    bool vider(std::chrono::milliseconds limite);
    // Bytes dropped or left unwritten so far.
    std::uint64_t perdus();
    // Writes what the descriptor takes without waiting, then stops the
    // thread; what is left counts as lost, and later lines are dropped.
    void arreter();

private:
    void demarrer();
    bool place_pour(int delai_ms);
    bool tient_entiere(std::size_t n) const;
    void boucle();
    void abandonner_ligne();
    void compter_reste(std::unique_lock<std::mutex>& l, bool garder_tete);

    const int fd_;
    std::mutex verrou_;
    std::condition_variable travail_;
    std::condition_variable progres_;
    // A line not yet made has its maker, no text, and the bytes it counts
    // for meanwhile.
    struct Ligne {
        std::string texte;
        std::function<std::string()> faire;
        std::size_t estimation = 0;
    };
    std::deque<Ligne> file_;
    // Bytes of the front line already written.
    std::size_t ecrit_ = 0;
    // Bytes queued and not yet written, the lines not yet made by their
    // estimate.
    std::size_t en_attente_ = 0;
    std::uint64_t perdus_ = 0;
    bool perdue_ = false;
    bool arret_ = false;
    // Once stopping: until when the writer may wait to end a line begun.
    std::chrono::steady_clock::time_point fin_arret_;
    bool fini_ = false;
    int reveil_[2] = {-1, -1};
    std::thread fil_;
};

}  // namespace systeme
