// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/apparence.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

void couleurs_par_defaut(QWidget* w) {
    const QPalette systeme = QApplication::palette(w);
    // Every role set on the widget itself, so none is taken from the panel.
    QPalette p;
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
        const auto groupe = static_cast<QPalette::ColorGroup>(g);
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto role = static_cast<QPalette::ColorRole>(r);
            if (role == QPalette::NoRole) continue;
            p.setBrush(groupe, role, systeme.brush(groupe, role));
        }
    }
    w->setPalette(p);
}

QStyle* style_clam() {
    // Owned by the application, so it outlives every widget that uses it.
    static QStyle* const style = [] {
        QStyle* s = QStyleFactory::create("Fusion");
        s->setParent(qApp);
        return s;
    }();
    return style;
}
