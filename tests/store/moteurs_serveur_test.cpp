// SPDX-License-Identifier: GPL-3.0-or-later
// The cases both stores share, on a throwaway PostgreSQL server.
#include "moteurs.h"

INSTANTIATE_TEST_SUITE_P(Stores, DeuxMagasins, testing::Values(Genre::serveur),
                         [](const testing::TestParamInfo<Genre>&) { return "serveur"; });
