// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What tests and benchmarks look at that the game itself never asks for:
// the store's raw SQLite handle and whether the audio mixer is open.
#include "store/classement.h"
#include "store/fichier.h"

#include <SDL_mixer.h>

struct sqlite3;

// The connection's handle, to stage a table or a lock the way another
// program would.
struct AccesClassement {
    // Null when the store is closed or is a server.
    static sqlite3* db(const Classement& c) {
        const auto* f = dynamic_cast<const MoteurFichier*>(c.moteur_.get());
        return f ? f->db() : nullptr;
    }
};

namespace essai {

inline sqlite3* db(const Classement& c) { return AccesClassement::db(c); }

// True while the mixer is open: SDL_mixer itself knows.
inline bool audio_ouvert() { return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0; }

}  // namespace essai
