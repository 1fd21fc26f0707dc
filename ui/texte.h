// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Game texts are UTF-8 std::string (names, figures); widgets want QString.
#include <QString>

#include <string>

namespace ui {

inline QString qtexte(const std::string& s) { return QString::fromStdString(s); }

}  // namespace ui
