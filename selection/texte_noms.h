// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The diagnostic print of the all-names query.
#include <string>
#include <vector>

// The fetched rows on one line, each a one-column tuple, in the same form as
// the leaderboard's print: [('bob',), ('émile',)]. Quotes, backslashes and
// line breaks are escaped so the whole print stays on one line.
std::string texte_diag_noms(const std::vector<std::string>& noms);
