// SPDX-License-Identifier: GPL-3.0-or-later
#include "systeme/premiere_image.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace systeme {

namespace {

constexpr int delai_max_ms = 500;

// Watches the window's expose events. The window paints its widgets and
// sends the picture while it handles the first one that shows it, so a call
// posted at that moment runs once the frame is out. A call made as soon as
// the event loop runs would come before it: the expose arrives later.
class Guetteur : public QObject {
public:
    Guetteur(QWindow* fenetre, std::function<void()> faire)
        : QObject(fenetre), faire_(std::move(faire)) {
        fenetre->installEventFilter(this);
        QTimer::singleShot(delai_max_ms, this, [this] { declencher(); });
    }

protected:
    bool eventFilter(QObject* objet, QEvent* e) override {
        if (e->type() == QEvent::Expose && static_cast<QWindow*>(objet)->isExposed()) declencher();
        return false;
    }

private:
    void declencher() {
        if (!faire_) return;
        QTimer::singleShot(0, parent(), std::move(faire_));
        faire_ = nullptr;
        parent()->removeEventFilter(this);
        deleteLater();
    }

    std::function<void()> faire_;
};

}  // namespace

void apres_premiere_image(QWidget* fenetre, std::function<void()> faire) {
    if (QWindow* w = fenetre->windowHandle(); w && fenetre->isVisible())
        new Guetteur(w, std::move(faire));
    else
        QTimer::singleShot(0, std::move(faire));
}

}  // namespace systeme
