// SPDX-License-Identifier: GPL-3.0-or-later
// The cases both stores share, on a SQLite file in a temporary folder.
#include "moteurs.h"

INSTANTIATE_TEST_SUITE_P(Stores, DeuxMagasins, testing::Values(Genre::fichier),
                         [](const testing::TestParamInfo<Genre>&) { return "fichier"; });
