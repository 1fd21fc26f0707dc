// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the title menu benchmarks share: a title menu built and destroyed as
// the game does, and the diagnostic line's file emptied between two menus.
#include "app/globaux.h"
#include "app/navigation.h"
#include "menus/menu_p.h"
#include "ui/widgets.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace banc {

// The diagnostic line of the last menu is thrown away before the next, so
// the file stays one line long.
inline void vider_sortie() {
    std::fflush(stdout);
    if (ftruncate(STDOUT_FILENO, 0) != 0 || lseek(STDOUT_FILENO, 0, SEEK_SET) != 0) std::abort();
}

inline QAbstractItemView* tableau_de(const menu_P& m) {
    return m.F2->findChild<QAbstractItemView*>();
}

// A title menu built as start_Menu builds it, with the table's layout (which
// the view otherwise does at the next turn of the event loop) done now.
inline std::shared_ptr<menu_P> construire() {
    auto m = nouveau_menu_P();
    m->Setup_Menu();
    tableau_de(*m)->doItemsLayout();
    QCoreApplication::processEvents();
    return m;
}

inline void detruire(std::shared_ptr<menu_P> m) {
    ui::detruire(m->F1);
    ui::detruire(m->F2);
    ui::detruire(m->F4);
    m.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace banc
