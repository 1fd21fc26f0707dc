// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game as a player meets it in the in-process tests: the target on the
// play canvas, a press on that canvas, the buttons shown.
#include "app/globaux.h"
#include "commun/lecture_canevas.h"
#include "ui/canevas.h"

#include <QPoint>
#include <QPushButton>
#include <QRectF>
#include <QTest>
#include <QWidget>

#include <optional>

namespace essai {

// The current target as drawn on the play canvas.
inline std::optional<QRectF> cible() {
    for (const auto& e : elements(*canvas_cible))
        if (e.genre == Element::Rectangle) return e.cadre;
    return std::nullopt;
}

// A left press and release at p of the play canvas.
inline void presser(QPoint p) {
    QTest::mousePress(canvas_cible->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(canvas_cible->viewport(), Qt::LeftButton, {}, p);
}

// The shown button of that text inside parent (the window by default), or
// null.
inline QPushButton* bouton_visible(const QString& texte, QWidget* parent = jeu) {
    for (auto* b : parent->findChildren<QPushButton*>())
        if (b->text() == texte && b->isVisible()) return b;
    return nullptr;
}

}  // namespace essai
