// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells, from what a view draws, whether a cell's text runs on to the cell's
// edge (cut by it) or stops short of it, as it does when the toolkit
// shortens a text with "…".
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QImage>

namespace essai {

// How far, in pixels, the last tall stroke of the cell's text stands from the
// cell's right edge. A stroke is tall when it covers half the font's
// x-height: the stems of letters are, the three dots of "…" are not. -1 when
// the cell shows no tall stroke.
inline int marge_droite_du_texte(QAbstractItemView* vue, const QModelIndex& index) {
    const QImage image = vue->viewport()->grab().toImage();
    const QRect cellule = vue->visualRect(index).intersected(image.rect());
    const int haut = QFontMetrics(vue->font()).xHeight() / 2;
    const QColor fond = image.pixelColor(cellule.left() + 1, cellule.top() + 1);
    for (int x = cellule.right(); x >= cellule.left(); --x) {
        int encre = 0;
        for (int y = cellule.top(); y <= cellule.bottom(); ++y) {
            const QColor c = image.pixelColor(x, y);
            encre += std::abs(qGray(c.rgb()) - qGray(fond.rgb())) > 80;
        }
        if (encre >= haut) return cellule.right() - x;
    }
    return -1;
}

}  // namespace essai
