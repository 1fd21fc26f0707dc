// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Host names resolved within a step's allowance. libpq looks a name up with
// a blocking call no one can interrupt, so a resolver that never answers
// would hold a connection (at start, or at any reconnect) for as long as the
// system's own timeouts allow, 10 s and more. The game resolves the names
// itself, on a thread of its own that it stops waiting for at the deadline
// or at the close, and hands libpq the address beside the name: TLS still
// checks the certificate against the name.
#include <chrono>
#include <string>

struct addrinfo;

namespace resolution {

// getaddrinfo's signature: tests hand in a resolver of their own.
using Resolveur = int (*)(const char*, const char*, const addrinfo*, addrinfo**);

// The value of libpq's hostaddr for the comma-separated host list `hotes`:
// one numeric address per name, an empty entry for what needs no lookup
// (a numeric address, a socket folder). Empty when no entry needs a
// lookup. Throws std::runtime_error naming the host when a name has no
// address, or when no answer came before `echeance` or the close.
std::string adresses(const std::string& hotes, std::chrono::steady_clock::time_point echeance,
                     Resolveur resoudre = nullptr);

} // namespace resolution
