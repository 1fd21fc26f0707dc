// SPDX-License-Identifier: GPL-3.0-or-later
#include "round/reglages.h"

// Keeps each round setting in one shared, modifiable static, built on first use.
Rythme& rythme() {
    static Rythme r;
    return r;
}

// Empty until assigned; invoking it empty throws std::bad_function_call.
Remise& remise() {
    static Remise r;
    return r;
}
