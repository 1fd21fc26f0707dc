// SPDX-License-Identifier: GPL-3.0-or-later
#include "systeme/entrees.h"

#include "systeme/fermeture.h"

#include <QCoreApplication>
#include <QEvent>

namespace systeme {

namespace {

bool est_entree(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::Enter:
        return true;
    default:
        return false;
    }
}

// UI thread only.
int retenues = 0;

// Installed on the application, it sees every event of every object before
// the object does. It holds while the bridge is closed (a test world that
// opens the bridge again gets its input back) and while a wait for the
// store runs. Not QEventLoop::ExcludeUserInputEvents for the waits: Qt
// counts the window manager's close among the input it holds back.
class Barrage : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override {
        return est_entree(e->type()) && (retenues > 0 || ferme());
    }
};

Barrage* barrage = nullptr;

void installer() {
    if (barrage || !QCoreApplication::instance()) return;
    barrage = new Barrage;
    QCoreApplication::instance()->installEventFilter(barrage);
}

}  // namespace

void couper_entrees() { installer(); }

EntreesRetenues::EntreesRetenues() {
    installer();
    ++retenues;
}

EntreesRetenues::~EntreesRetenues() { --retenues; }

}  // namespace systeme
