// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/resolution.h"

#include "systeme/fermeture.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace resolution {

namespace {

// inet_pton gives 1 only for a well-formed literal, so a name, or an address with a port attached,
// counts as not numeric. The 16 bytes fit the longer of the two families, IPv6.
bool numerique(const std::string& hote) {
    unsigned char tampon[16];
    return inet_pton(AF_INET, hote.c_str(), tampon) == 1 ||
           inet_pton(AF_INET6, hote.c_str(), tampon) == 1;
}

// What the lookup thread and the step share. The step may stop waiting and
// leave: the thread, which may outlive it, then owns this alone. The
// answers are handed over under the lock: the byte on the pipe only wakes
// the step.
struct Recherche {
    // Filled before the thread starts and only read afterwards, so it is used without the lock.
    std::vector<std::string> noms;
    std::mutex verrou;
    std::vector<std::string> adresses;
    std::string erreur;
    // -1 marks an end not opened. Both ends close with the last owner, so a thread that finishes
    // after the step has left still writes to its own pipe, never to a reused descriptor number.
    int tube[2] = {-1, -1};
    ~Recherche() {
        for (int fd : tube)
            if (fd >= 0) close(fd);
    }
};

// Goes through the names in order and stops at the first failure, leaving `erreur` set and the
// later names untried.
void chercher(Recherche& r, Resolveur resoudre) {
    for (const std::string& nom : r.noms) {
        if (nom.empty()) {
            std::lock_guard l(r.verrou);
            // The empty entry keeps each address at the same position as its host.
            r.adresses.emplace_back();
            continue;
        }
        addrinfo indices{};
        indices.ai_family = AF_UNSPEC;
        indices.ai_socktype = SOCK_STREAM;
        addrinfo* trouve = nullptr;
        const int rc = resoudre(nom.c_str(), nullptr, &indices, &trouve);
        if (rc != 0 || !trouve) {
            std::lock_guard l(r.verrou);
            r.erreur = "adresse introuvable pour " + nom + " (" + gai_strerror(rc) + ")";
            if (trouve) freeaddrinfo(trouve);
            return;
        }
        // Only the first address found is kept, since each host gets exactly one entry.
        char texte[NI_MAXHOST] = {};
        getnameinfo(trouve->ai_addr, trouve->ai_addrlen, texte, sizeof texte, nullptr, 0,
                    NI_NUMERICHOST);
        freeaddrinfo(trouve);
        // Taken after the lookup, so the lock is never held while the resolver blocks.
        std::lock_guard l(r.verrou);
        r.adresses.emplace_back(texte);
    }
}

} // namespace

std::string adresses(const std::string& hotes, std::chrono::steady_clock::time_point echeance,
                     Resolveur resoudre) {
    if (!resoudre) resoudre = &getaddrinfo;
    auto r = std::make_shared<Recherche>();
    bool a_chercher = false;
    std::size_t debut = 0;
    for (;;) {
        const std::size_t fin = hotes.find(',', debut);
        std::string hote = hotes.substr(debut, fin == std::string::npos ? fin : fin - debut);
        // A folder (or an abstract socket) is a Unix socket: no lookup.
        if (hote.empty() || hote[0] == '/' || hote[0] == '@' || numerique(hote))
            hote.clear();
        else
            a_chercher = true;
        r->noms.push_back(hote);
        if (fin == std::string::npos) break;
        debut = fin + 1;
    }
    // Leaves before any pipe or thread is made.
    if (!a_chercher) return {};
    if (pipe(r->tube) != 0) throw std::runtime_error("résolution impossible : plus de descripteurs");
    // The thread holds its own reference to the shared state, which is what lets it be detached.
    std::thread([r, resoudre] {
        chercher(*r, resoudre);
        const char fait = 1;
        (void)!write(r->tube[1], &fait, 1);
    }).detach();

    using namespace std::chrono;
    // Rounded up, so 0.3 ms left still waits 1 ms, and zero or less means the deadline has passed.
    const auto reste = ceil<milliseconds>(echeance - steady_clock::now());
    std::string premier;
    for (const auto& n : r->noms)
        if (!n.empty()) {
            premier = n;
            break;
        }
    if (reste <= milliseconds::zero() ||
        !systeme::attendre_descripteur(r->tube[0], true, false, reste))
        throw std::runtime_error(systeme::ferme()
                                     ? "jeu fermé pendant la recherche de l'adresse de " + premier
                                     : "pas de réponse du résolveur de noms pour " + premier +
                                           " dans le délai");
    std::lock_guard l(r->verrou);
    // An error discards the addresses found before it.
    if (!r->erreur.empty()) throw std::runtime_error(r->erreur);
    std::string liste;
    // Hosts "a,/tmp,b" give "A,,B", where A and B are the addresses found.
    for (std::size_t i = 0; i < r->adresses.size(); ++i)
        liste += (i ? "," : "") + r->adresses[i];
    return liste;
}

} // namespace resolution
