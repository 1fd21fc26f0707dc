// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/couleurs.h"

#include <QString>

namespace ui {

QColor couleur(std::string_view nom) {
    const QString n = QString::fromUtf8(nom.data(), qsizetype(nom.size())).toLower();
    // The SVG names Qt knows give other values for these X11 grays.
    if (n == "gray" || n == "grey") return QColor(0xbe, 0xbe, 0xbe);
    return QColor(n);
}

}  // namespace ui
