#pragma once
// What tests and benchmarks look at that the game itself never asks for:
// the store's raw SQLite handle and whether the audio mixer is open.
#include "store/classement.h"

#include <SDL_mixer.h>

struct sqlite3;

// The connection's handle, to stage a table or a lock the way another
// program would.
struct AccesClassement {
    static sqlite3* db(const Classement& c) { return c.db_; }
};

namespace essai {

inline sqlite3* db(const Classement& c) { return AccesClassement::db(c); }

// True while the mixer is open: SDL_mixer itself knows.
inline bool audio_ouvert() { return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0; }

}  // namespace essai
