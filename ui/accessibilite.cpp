// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibilite.h"

#include "ui/canevas.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace ui {
namespace {

// The children of w on show, stacked lowest first, without those that a
// later child with a background of its own covers whole.
QList<QWidget*> montres(const QWidget* w) {
    // Qt keeps children in stacking order, and raising a widget moves it to the end, so the
    // position in this list stands for height.
    QList<QWidget*> tous;
    for (QObject* o : w->children()) {
        auto* enfant = qobject_cast<QWidget*>(o);
        // isHidden, unlike !isVisible, does not rule a child out just because an ancestor is
        // hidden; a child that is a window of its own is not drawn inside w.
        if (enfant && !enfant->isWindow() && !enfant->isHidden()) tous.append(enfant);
    }
    QList<QWidget*> vus;
    for (qsizetype i = 0; i < tous.size(); ++i) {
        bool couvert = false;
        // Only a single later sibling covering the whole rectangle counts, an equal one included:
        // a canvas and then a filled panel, both at (0, 0) and 1280 by 720, leave just the panel.
        // Two that cover half each hide nothing.
        for (qsizetype j = i + 1; j < tous.size() && !couvert; ++j)
            couvert = tous[j]->autoFillBackground() &&
                      tous[j]->geometry().contains(tous[i]->geometry());
        if (!couvert) vus.append(tous[i]);
    }
    return vus;
}

// The window, a panel, or a plain widget that holds others.
class Contenant : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    // Counted afresh on each call, as in child and indexOfChild, so the three agree as long as the
    // set on show stays the same.
    int childCount() const override { return int(montres(widget()).size()); }
    QAccessibleInterface* child(int i) const override {
        const QList<QWidget*> vus = montres(widget());
        return i >= 0 && i < vus.size() ? QAccessible::queryAccessibleInterface(vus[i]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* enfant) const override {
        if (!enfant) return -1;
        // A covered or hidden child gives -1, and so does an interface with no QObject: the cast
        // gives null, which montres never lists.
        return int(montres(widget()).indexOf(qobject_cast<QWidget*>(enfant->object())));
    }
};

class AccesCanevas;

// The i-th thing a canvas lists; it reads the canvas each time it is asked.
class AccesLu : public QAccessibleInterface {
public:
    AccesLu(const AccesCanevas* canevas, int rang) : canevas_(canevas), rang_(rang) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }

private:
    bool lu(Canevas::Lu& sortie) const;

    const AccesCanevas* canevas_;
    int rang_;
};

class AccesCanevas : public QAccessibleWidget {
public:
    explicit AccesCanevas(Canevas* c) : QAccessibleWidget(c, QAccessible::Canvas) {}
    ~AccesCanevas() override {
        // Registering gave these interfaces to QAccessible, which drops the id and deletes the
        // object together.
        for (QAccessible::Id id : ids_) QAccessible::deleteAccessibleInterface(id);
    }

    Canevas* canevas() const { return static_cast<Canevas*>(widget()); }

    int childCount() const override { return int(canevas()->lus().size()); }
    QAccessibleInterface* child(int i) const override {
        if (i < 0 || i >= childCount()) return nullptr;
        // One interface per rank, kept for the canvas's life: a reader may
        // hold on to it while the items under it change.
        while (int(enfants_.size()) <= i) {
            // The rank is the length before the push, so enfants_[r] always has rank r: a first
            // child(2) makes ranks 0, 1 and 2.
            auto* e = new AccesLu(this, int(enfants_.size()));
            ids_.push_back(QAccessible::registerAccessibleInterface(e));
            enfants_.push_back(e);
        }
        return enfants_[i];
    }
    int indexOfChild(const QAccessibleInterface* enfant) const override {
        // An interface outlives its item: with five items down to two, the one of rank 3 is still
        // found here but gives -1.
        for (size_t i = 0; i < enfants_.size(); ++i)
            if (enfants_[i] == enfant) return int(i) < childCount() ? int(i) : -1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // lus lists the lowest item first, so going backwards finds the topmost one under the
        // point.
        for (int i = childCount() - 1; i >= 0; --i)
            if (child(i)->rect().contains(x, y)) return child(i);
        return nullptr;
    }

    // A rectangle of the scene, on the screen.
    QRect sur_ecran(const QRectF& cadre) const {
        const Canevas* c = canevas();
        const QRect vue = c->mapFromScene(cadre).boundingRect();
        return QRect(c->viewport()->mapToGlobal(vue.topLeft()), vue.size());
    }

private:
    mutable std::vector<AccesLu*> enfants_;
    mutable std::vector<QAccessible::Id> ids_;
};

bool AccesLu::lu(Canevas::Lu& sortie) const {
    // The rank is what lasts, not the item: once the lowest item is removed, rank 0 answers for
    // what was rank 1.
    const std::vector<Canevas::Lu> tous = canevas_->canevas()->lus();
    if (rang_ >= int(tous.size())) return false;
    sortie = tous[rang_];
    return true;
}

bool AccesLu::isValid() const {
    Canevas::Lu l;
    return lu(l);
}

QWindow* AccesLu::window() const { return canevas_->window(); }

QAccessibleInterface* AccesLu::parent() const { return const_cast<AccesCanevas*>(canevas_); }

QString AccesLu::text(QAccessible::Text t) const {
    Canevas::Lu l;
    return t == QAccessible::Name && lu(l) ? l.nom : QString();
}

QRect AccesLu::rect() const {
    Canevas::Lu l;
    return lu(l) ? canevas_->sur_ecran(l.cadre) : QRect();
}

QAccessible::Role AccesLu::role() const {
    Canevas::Lu l;
    // A named text counts as a graphic, since lus clears texte for whatever has a name; a rank
    // past the end stays a static text.
    return lu(l) && !l.texte ? QAccessible::Graphic : QAccessible::StaticText;
}

QAccessibleInterface* fabrique(const QString&, QObject* objet) {
    // Canevas declares no Q_OBJECT, so qobject_cast could not tell it from a plain QGraphicsView;
    // the C++ type can.
    if (auto* c = dynamic_cast<Canevas*>(objet)) return new AccesCanevas(c);
    auto* w = qobject_cast<QWidget*>(objet);
    if (!w) return nullptr;
    // Exactly these classes: their subclasses (labels, buttons, lists…)
    // keep the toolkit's own interfaces.
    if (w->metaObject() == &QWidget::staticMetaObject)
        return new Contenant(w, w->isWindow() ? QAccessible::Window : QAccessible::Client);
    if (w->metaObject() == &QFrame::staticMetaObject) return new Contenant(w, QAccessible::Pane);
    return nullptr;
}

}  // namespace

void installer_accessibilite() {
    static bool fait = false;
    if (fait) return;
    fait = true;
    // Qt keeps the first interface it makes for an object, so a widget queried before this would
    // stay with the toolkit's own.
    QAccessible::installFactory(fabrique);
}

}  // namespace ui
