// SPDX-License-Identifier: GPL-3.0-or-later
// Durability: a writer process recording rounds is killed with SIGKILL at
// random moments; after each kill the file must be sound and hold only
// whole rounds, and nothing the writer had finished may be missing.
#include "commun/dossier.h"
#include "commun/sql_brut.h"
#include "ecrivain_noms.h"
#include "results/calcul.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <random>
#include <sstream>

namespace {

constexpr int nb_morts = 40;

// Starts the writer with its standard output on a pipe.
pid_t lancer(const std::string& fichier, int graine, int& sortie) {
    int tube[2];
    if (pipe(tube) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, tube[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, tube[0]);
    const std::string g = std::to_string(graine);
    char* args[] = {const_cast<char*>(ZENTIRO_ECRIVAIN), const_cast<char*>(fichier.c_str()),
                    const_cast<char*>(g.c_str()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, ZENTIRO_ECRIVAIN, &actions, nullptr, args, environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(tube[1]);
    sortie = tube[0];
    return pid;
}

// Reads what is there, waiting at most `ms` for something to come.
bool lire(int fd, std::string& recu, int ms) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0)
        return false;
    char tampon[4096];
    const ssize_t n = read(fd, tampon, sizeof tampon);
    if (n <= 0)
        return false;
    recu.append(tampon, static_cast<std::size_t>(n));
    return true;
}

TEST(Durabilite, SigkillPendantLesRecords) {
    DossierTemporaire dossier;
    const std::string fichier = dossier / "ClassementDesJoueurs.db";
    const std::string journal = fichier + "-journal";
    std::mt19937 alea(std::random_device{}());
    std::uniform_int_distribution<int> delai_ms(0, 60);

    // The lowest score each name may hold: the best of the rounds the
    // writer reported as finished.
    std::map<std::string, double> plancher;
    int morts = 0, en_pleine_transaction = 0;
    long manches = 0;
    for (int k = 0; k < nb_morts; ++k) {
        int sortie = -1;
        const pid_t pid = lancer(fichier, k, sortie);
        ASSERT_GT(pid, 0);
        std::string recu;
        // Once the first round is recorded the writer is in its loop; let it
        // run a random while longer.
        while (recu.find('\n') == std::string::npos && lire(sortie, recu, 5000)) {
        }
        const auto jusqu_a = std::chrono::steady_clock::now() +
                             std::chrono::milliseconds(delai_ms(alea));
        while (std::chrono::steady_clock::now() < jusqu_a)
            lire(sortie, recu, 5);
        kill(pid, SIGKILL);
        int statut = 0;
        waitpid(pid, &statut, 0);
        while (lire(sortie, recu, 1000)) {
        }
        close(sortie);
        ASSERT_TRUE(WIFSIGNALED(statut) && WTERMSIG(statut) == SIGKILL) << "l'écrivain s'est arrêté seul";
        ++morts;
        // A journal left behind means the kill fell inside a transaction.
        en_pleine_transaction += std::filesystem::exists(journal) &&
                                 std::filesystem::file_size(journal) > 0;

        // Only complete lines: a step whose line was cut off may or may
        // not have committed.
        std::istringstream lignes(recu.substr(0, recu.rfind('\n') + 1));
        std::size_t i;
        long long hit, miss;
        while (lignes >> i >> hit >> miss) {
            const double score = calcul_score(hit, miss, calcul_hps(hit));
            auto [p, nouveau] = plancher.emplace(std::string(noms_ecrivain[i]), score);
            if (!nouveau && p->second < score)
                p->second = score;
            ++manches;
        }

        SCOPED_TRACE(testing::Message() << "après la mort n° " << morts);
        ASSERT_EQ(sql_brut(fichier, "PRAGMA integrity_check"), (Lignes{{"ok"}}));
        ASSERT_TRUE(sql_brut(fichier, "SELECT Pseudo FROM players GROUP BY Pseudo "
                                      "HAVING count(*) > 1").empty());
        const auto rangs = sql_brut(fichier, "SELECT Pseudo, \"CiblesTouchées\", "
                                             "\"ClicsRatés\", CiblesParSec, Score FROM players");
        ASSERT_LE(rangs.size(), noms_ecrivain.size());
        std::map<std::string, double> stockes;
        for (const auto& r : rangs) {
            const long long h = std::stoll(r[1]), m = std::stoll(r[2]);
            const double hps = reel(r[3]), score = reel(r[4]);
            ASSERT_EQ(hps, calcul_hps(h)) << r[0];
            ASSERT_EQ(score, calcul_score(h, m, hps)) << r[0];
            stockes[r[0]] = score;
        }
        for (const auto& [nom, bas] : plancher) {
            ASSERT_TRUE(stockes.count(nom)) << nom << " perdu";
            ASSERT_GE(stockes[nom], bas) << nom << " a perdu un record";
        }
    }
    std::printf("[ durabilité ] %d morts par SIGKILL survécues, %d en pleine transaction, "
                "%ld manches enregistrées\n",
                morts, en_pleine_transaction, manches);
    RecordProperty("morts", morts);
    RecordProperty("en_pleine_transaction", en_pleine_transaction);
    EXPECT_EQ(morts, nb_morts);
    EXPECT_GT(manches, 0);
}

} // namespace
