// SPDX-License-Identifier: GPL-3.0-or-later
// The prints' writer against the readers it may meet: one that never reads,
// one that reads slowly, one that has left. The printing side never waits;
// what is written comes whole and in order, lines given made and lines the
// writer makes alike; what is not is counted.
#include "systeme/diag.h"
#include "systeme/sortie.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A numbered line that takes `taille` bytes once its newline is added.
std::string ligne(int i, std::size_t taille) {
    std::string s = std::to_string(i) + ":";
    s.resize(taille - 1, 'x');
    return s;
}

// Checks that `recu` is a run of whole lines from ligne(), numbers rising,
// and returns how many.
int lignes_entieres_en_ordre(const std::string& recu, std::size_t taille) {
    int n = 0, precedent = -1;
    std::size_t debut = 0;
    while (debut < recu.size()) {
        const std::size_t fin = recu.find('\n', debut);
        EXPECT_NE(fin, std::string::npos) << "dernière ligne coupée";
        if (fin == std::string::npos) break;
        const std::string l = recu.substr(debut, fin - debut);
        EXPECT_EQ(l.size() + 1, taille) << "ligne " << n;
        const int numero = std::stoi(l);
        EXPECT_GT(numero, precedent);
        precedent = numero;
        ++n;
        debut = fin + 1;
    }
    return n;
}

std::string lire_tout_sans_attendre(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::string r;
    char tampon[65536];
    for (ssize_t n; (n = read(fd, tampon, sizeof tampon)) > 0;) r.append(tampon, std::size_t(n));
    return r;
}

// Every third line is made by the writer when its turn comes, the others
// are given made: both kinds keep one order. Counts the lines made on the
// calling thread, which only a dropped line may be.
void ecrire_melange(systeme::Sortie& s, int i, std::size_t taille, std::atomic<int>& faites_ici) {
    if (i % 3 != 0) return s.ecrire(ligne(i, taille));
    const auto appelant = std::this_thread::get_id();
    s.ecrire(std::function<std::string()>([=, &faites_ici] {
                 if (std::this_thread::get_id() == appelant) ++faites_ici;
                 return ligne(i, taille);
             }),
             taille - 1);
}

struct Tube {
    int fd[2];
    Tube() { EXPECT_EQ(pipe(fd), 0); }
    ~Tube() {
        for (int f : fd)
            if (f != -1) close(f);
    }
};

TEST(Sortie, TubeJamaisLuRienNAttendTouteLignePerdueEstComptee) {
    Tube t;
    constexpr int nombre = 3000;
    constexpr std::size_t taille = 1000;  // 3 MB: pipe and queue overflow
    systeme::Sortie s(t.fd[1]);
    // Were the writer to wait for the reader, this loop would never end.
    std::atomic<int> faites_ici{0};
    for (int i = 0; i < nombre; ++i) ecrire_melange(s, i, taille, faites_ici);
    s.arreter();
    const std::string recu = lire_tout_sans_attendre(t.fd[0]);
    const int lues = lignes_entieres_en_ordre(recu, taille);
    EXPECT_GT(lues, 0);
    EXPECT_LT(lues, nombre);
    EXPECT_EQ(recu.size() + s.perdus(), nombre * taille);
    // Stopped: later lines are dropped and counted too.
    const auto avant = s.perdus();
    const std::string apres = "après";
    s.ecrire(apres);
    EXPECT_EQ(s.perdus(), avant + apres.size() + 1);
}

TEST(Sortie, LecteurLentRecoitToutDansLOrdre) {
    Tube t;
    constexpr int nombre = 400;
    constexpr std::size_t taille = 300;  // 120 kB, twice a pipe's room
    std::string recu;
    std::thread lecteur([&] {
        char tampon[1024];
        for (ssize_t n; (n = read(t.fd[0], tampon, sizeof tampon)) > 0;) {
            recu.append(tampon, std::size_t(n));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    {
        systeme::Sortie s(t.fd[1]);
        std::atomic<int> faites_ici{0};
        for (int i = 0; i < nombre; ++i) ecrire_melange(s, i, taille, faites_ici);
        EXPECT_TRUE(s.vider(std::chrono::seconds(20)));
        s.arreter();
        EXPECT_EQ(s.perdus(), 0u);
        EXPECT_EQ(faites_ici, 0) << "une ligne à faire l'a été par l'appelant";
    }
    close(t.fd[1]);
    t.fd[1] = -1;
    lecteur.join();
    EXPECT_EQ(lignes_entieres_en_ordre(recu, taille), nombre);
}

// What a line to be made keeps until its turn: a snapshot of the rows it
// is made from, as the title's ranking line keeps. Counts the live ones.
struct Instantane {
    static inline std::atomic<int> vivants{0};
    std::string octets;
    explicit Instantane(std::size_t n) : octets(n, 'r') { ++vivants; }
    ~Instantane() { --vivants; }
};

std::size_t capacite_tube(int fd) { return std::size_t(fcntl(fd, F_GETPIPE_SZ)); }

TEST(Sortie, LecteurArreteLaFileResteBorneeEnOctets) {
    // A reader that stops reading, then comes back: what waited for it in
    // the meantime is at most the bound, whatever kind of lines came (given
    // made, made by the writer), and so is what the queue held meanwhile.
    constexpr int nombre = 1000;
    constexpr std::size_t taille = 10000;  // 10 MB in all, ten times the bound
    for (const bool a_faire : {false, true}) {
        SCOPED_TRACE(a_faire ? "lignes faites par l'écrivain" : "lignes données faites");
        Tube t;
        systeme::Sortie s(t.fd[1]);
        for (int i = 0; i < nombre; ++i) {
            if (!a_faire) {
                s.ecrire(ligne(i, taille));
                continue;
            }
            auto instantane = std::make_shared<const Instantane>(taille);
            s.ecrire(std::function<std::string()>([instantane, i] {
                         return ligne(i, instantane->octets.size());
                     }),
                     taille - 1);
        }
        // Kept in the queue: at most the bound, give or take the line the
        // writer holds.
        EXPECT_LE(std::size_t(Instantane::vivants.load()) * taille,
                  systeme::Sortie::plafond + taille);
        std::string recu;
        std::thread lecteur([&] {
            char tampon[65536];
            for (ssize_t n; (n = read(t.fd[0], tampon, sizeof tampon)) > 0;)
                recu.append(tampon, std::size_t(n));
        });
        EXPECT_TRUE(s.vider(std::chrono::seconds(20)));
        s.arreter();
        close(t.fd[1]);
        t.fd[1] = -1;
        lecteur.join();
        EXPECT_EQ(Instantane::vivants, 0);
        EXPECT_GT(recu.size(), 0u);
        EXPECT_LE(recu.size(), systeme::Sortie::plafond + capacite_tube(t.fd[0]) + taille);
        lignes_entieres_en_ordre(recu, taille);
        EXPECT_EQ(recu.size() + s.perdus(), nombre * taille);
    }
}

TEST(Sortie, ALaFinUneLigneEntiereOuRien) {
    // Lines longer than one write to a pipe, so that a line is half written
    // whenever the pipe is full. The reader is slow, and stopping comes
    // while the pipe is full: what the reader gets ends with a whole line.
    constexpr int nombre = 200;
    constexpr std::size_t taille = 2 * PIPE_BUF + 1000;
    for (int essai = 0; essai < 5; ++essai) {
        SCOPED_TRACE(essai);
        Tube t;
        systeme::Sortie s(t.fd[1]);
        for (int i = 0; i < nombre; ++i) s.ecrire(ligne(i, taille));
        // Let the writer fill the pipe, then stop it while a reader starts
        // to drain the pipe slowly, a small piece every millisecond.
        std::this_thread::sleep_for(std::chrono::milliseconds(50 + 7 * essai));
        std::string recu;
        std::thread lecteur([&] {
            char tampon[512];
            for (ssize_t n; (n = read(t.fd[0], tampon, sizeof tampon)) > 0;) {
                recu.append(tampon, std::size_t(n));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        s.arreter();
        // The writer is done: closing our end lets the reader see the end.
        close(t.fd[1]);
        t.fd[1] = -1;
        lecteur.join();
        ASSERT_FALSE(recu.empty());
        EXPECT_EQ(recu.back(), '\n') << "dernière ligne coupée";
        lignes_entieres_en_ordre(recu, taille);
        EXPECT_EQ(recu.size() + s.perdus(), nombre * taille);
    }
}

TEST(Sortie, ALaFinAucuneLigneCommenceeSansPlacePourElle) {
    // The reader empties the pipe once, just after stopping began, then
    // reads no more. The writer ends the line it had begun, writes the lines
    // that fit whole, and must not begin one that the room left cannot
    // take: a pipe that takes a write (one page free) may still be unable
    // to take the rest of the line, and no reader would ever make room.
    // Lines of whole pages, so that the pipe holds them without gaps.
    constexpr int nombre = 100;
    constexpr std::size_t taille = 3 * PIPE_BUF;
    for (int essai = 0; essai < 3; ++essai) {
        SCOPED_TRACE(essai);
        Tube t;
        systeme::Sortie s(t.fd[1]);
        for (int i = 0; i < nombre; ++i) s.ecrire(ligne(i, taille));
        // The writer fills the pipe and waits, a line begun.
        int dedans = 0;
        for (int k = 0; k < 200; ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ASSERT_EQ(ioctl(t.fd[0], FIONREAD, &dedans), 0);
            if (std::size_t(dedans) + PIPE_BUF > capacite_tube(t.fd[0])) break;
        }
        std::atomic<bool> arret{false}, fini{false};
        std::string recu;
        std::thread lecteur([&] {
            while (!arret) std::this_thread::sleep_for(std::chrono::microseconds(200));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            int n = 0;
            ASSERT_EQ(ioctl(t.fd[0], FIONREAD, &n), 0);
            char tampon[65536];
            while (n > 0) {
                const ssize_t lus = read(t.fd[0], tampon, std::min(sizeof tampon, std::size_t(n)));
                if (lus <= 0) break;
                recu.append(tampon, std::size_t(lus));
                n -= int(lus);
            }
            // Then nothing more until the writer is done.
            while (!fini) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            for (ssize_t lus; (lus = read(t.fd[0], tampon, sizeof tampon)) > 0;)
                recu.append(tampon, std::size_t(lus));
        });
        arret = true;
        s.arreter();
        close(t.fd[1]);
        t.fd[1] = -1;
        fini = true;
        lecteur.join();
        ASSERT_FALSE(recu.empty());
        EXPECT_EQ(recu.back(), '\n') << "dernière ligne coupée après " << recu.size() % taille << " octets";
        lignes_entieres_en_ordre(recu, taille);
        EXPECT_EQ(recu.size() + s.perdus(), nombre * taille);
    }
}

TEST(Sortie, LecteurPartiToutEstPerduEtCompte) {
    // As in the game: a reader that left is an error to write, not a signal.
    systeme::proteger_sorties();
    Tube t;
    close(t.fd[0]);
    t.fd[0] = -1;
    systeme::Sortie s(t.fd[1]);
    for (int i = 0; i < 50; ++i) s.ecrire(std::string(99, 'a'));
    EXPECT_TRUE(s.vider(std::chrono::seconds(5)));
    s.ecrire(std::string(99, 'b'));
    s.arreter();
    EXPECT_EQ(s.perdus(), 51u * 100);
}

}  // namespace
