// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours as the screen tables write them: "#rrggbb" or an X11 name.
#include <QColor>
#include <string_view>

namespace ui {

// X11 names win over Qt's SVG names where they differ: "gray" is #bebebe.
QColor couleur(std::string_view nom);

}  // namespace ui
