// SPDX-License-Identifier: GPL-3.0-or-later
#include "selection/regle_pseudo.h"

#include <QList>

bool pseudo_conforme(const QString& texte) {
    // UTF-16 units would count an emoji or a Deseret letter twice: work on
    // code points. An unpaired surrogate comes back as U+FFFD, which has no
    // capital and is refused like any other symbol.
    const QList<uint> points = texte.toUcs4();
    if (points.isEmpty() || points.size() > longueur_max_pseudo) return false;
    for (const uint point : points) {
        const char32_t c = point;
        const QString seul = QString::fromUcs4(&c, 1);
        // toUpper applies the special casings too (ß gives SS), and no locale.
        if (seul.toUpper() == seul) return false;
    }
    return true;
}
