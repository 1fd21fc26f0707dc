// SPDX-License-Identifier: GPL-3.0-or-later
// A library that, like a graphics driver, keeps for good a buffer that only
// its own data points to.
#include <cstdlib>

namespace {
void* tenu = nullptr;
}

extern "C" [[gnu::visibility("default")]] void* tenante_garder() {
    tenu = std::realloc(tenu, 128);
    return tenu;
}
