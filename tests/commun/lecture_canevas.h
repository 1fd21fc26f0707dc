// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a canvas back the way a player sees it: its items from the lowest
// to the highest, each with what it looks like. Only tests and benchmarks
// need this, so it reads the scene from outside the canvas.
#include "ui/canevas.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QLineF>
#include <QList>
#include <QPen>
#include <QRectF>

#include <algorithm>
#include <vector>

namespace essai {

// Every canvas under parent. ui::Canevas has no Q_OBJECT of its own, which
// findChildren asks of the type it is given from Qt 6.8 on (Debian 13):
// the views are found, then cast.
inline QList<ui::Canevas*> canevas_sous(const QObject* parent) {
    QList<ui::Canevas*> trouves;
    for (QGraphicsView* v : parent->findChildren<QGraphicsView*>())
        if (auto* c = dynamic_cast<ui::Canevas*>(v)) trouves << c;
    return trouves;
}

struct Element {
    enum Genre { Texte, Rectangle, Ovale, Ligne } genre;
    QString texte;       // Texte only
    QRectF cadre;        // corners as given; for Texte, its bounding box
    QLineF ligne;        // Ligne only
    QColor contour;      // outline, line or text colour
    QColor remplissage;  // invalid when not filled
    qreal epaisseur = 0;
    QFont police;        // Texte only
};

inline Element decrire(const QGraphicsItem* item) {
    Element el{};
    if (auto* t = dynamic_cast<const ui::Texte*>(item)) {
        el.genre = Element::Texte;
        el.texte = t->texte();
        el.cadre = t->sceneBoundingRect();
        el.contour = t->couleur();
        el.police = t->police();
    } else if (auto* r = dynamic_cast<const QGraphicsRectItem*>(item)) {
        el.genre = Element::Rectangle;
        el.cadre = r->rect();
        el.contour = r->pen().color();
        el.epaisseur = r->pen().widthF();
    } else if (auto* o = dynamic_cast<const QGraphicsEllipseItem*>(item)) {
        el.genre = Element::Ovale;
        el.cadre = o->rect();
        el.contour = o->pen().color();
        el.remplissage = o->brush().color();
        el.epaisseur = o->pen().widthF();
    } else if (auto* l = dynamic_cast<const QGraphicsLineItem*>(item)) {
        el.genre = Element::Ligne;
        el.ligne = l->line();
        el.contour = l->pen().color();
        el.epaisseur = l->pen().widthF();
    }
    return el;
}

// The items from the lowest to the highest.
inline std::vector<Element> elements(const ui::Canevas& c) {
    QList<QGraphicsItem*> items = c.scene()->items();
    std::stable_sort(items.begin(), items.end(),
                     [](auto* a, auto* b) { return a->zValue() < b->zValue(); });
    std::vector<Element> r;
    for (const QGraphicsItem* item : items) r.push_back(decrire(item));
    return r;
}

inline std::size_t nombre(const ui::Canevas& c) {
    return static_cast<std::size_t>(c.scene()->items().size());
}

}  // namespace essai
