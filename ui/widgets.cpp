// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets.h"

#include "ui/couleurs.h"
#include "ui/ecran.h"
#include "ui/polices.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>

namespace ui {

namespace {
// A screen comes up with no element focused, whatever had the focus on the
// screen before: the window itself takes it, so that neither the toolkit
// (when the window is activated) nor a hidden button hands it on to a
// button of the new screen. Tab then goes to the screen's first element.
class SansFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show)
            if (QWidget* fenetre = static_cast<QWidget*>(o)->window(); fenetre != o)
                fenetre->setFocus(Qt::OtherFocusReason);
        return false;
    }
};
}  // namespace

QFrame* panneau(QWidget* parent, std::string_view fond) {
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::NoFrame);
    f->setGeometry(0, 0, largeur_ecran, hauteur_ecran);
    f->setFixedSize(largeur_ecran, hauteur_ecran);
    colorer(f, fond);
    f->installEventFilter(new SansFocus(f));
    f->hide();
    return f;
}

QPushButton* bouton(QWidget* parent, const QString& texte, std::string_view police_,
                    int largeur_car, int hauteur_lignes) {
    auto* b = new QPushButton(texte, parent);
    b->setFont(police(police_));
    // Tab reaches it and Space presses it; a click does not focus it, so a
    // player who only uses the mouse never has a focused button, and never
    // sees a focus mark.
    b->setFocusPolicy(Qt::TabFocus);
    b->hide();
    if (largeur_car > 0 || hauteur_lignes > 0) {
        const QFontMetrics fm(b->font());
        const QSize naturelle = b->sizeHint();
        QStyleOptionButton opt;
        opt.initFrom(b);
        const QSize contenu(largeur_car > 0 ? fm.horizontalAdvance(QChar('0')) * largeur_car : 0,
                            hauteur_lignes > 0 ? fm.height() * hauteur_lignes : 0);
        const QSize taille = b->style()->sizeFromContents(QStyle::CT_PushButton, &opt, contenu, b);
        b->resize(largeur_car > 0 ? taille.width() : naturelle.width(),
                  hauteur_lignes > 0 ? taille.height() : naturelle.height());
    }
    return b;
}

QLabel* etiquette(QWidget* parent, const QString& texte, std::string_view police_,
                  std::string_view texte_couleur, std::string_view fond) {
    auto* l = new QLabel(texte, parent);
    l->setFont(police(police_));
    if (!fond.empty() || !texte_couleur.empty()) colorer(l, fond, texte_couleur);
    l->hide();
    return l;
}

void colorer(QWidget* w, std::string_view fond, std::string_view texte_couleur) {
    QPalette p = w->palette();
    if (!fond.empty()) {
        p.setColor(QPalette::Window, couleur(fond));
        p.setColor(QPalette::Base, couleur(fond));
        w->setAutoFillBackground(true);
    }
    if (!texte_couleur.empty()) {
        p.setColor(QPalette::WindowText, couleur(texte_couleur));
        p.setColor(QPalette::Text, couleur(texte_couleur));
    }
    w->setPalette(p);
}

void placer(QWidget* w, int x, int y) {
    if (!w->testAttribute(Qt::WA_Resized)) w->resize(w->sizeHint());
    w->move(x, y);
    w->show();
}

void lier_defilement(QAbstractScrollArea* vue, QScrollBar* barre) {
    vue->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar* interne = vue->verticalScrollBar();
    auto copier = [interne, barre] {
        barre->setRange(interne->minimum(), interne->maximum());
        barre->setPageStep(interne->pageStep());
        barre->setSingleStep(interne->singleStep());
        barre->setValue(interne->value());
    };
    // At once too: a view that never needs scrolling never changes its
    // range, and barre must not keep a bare scroll bar's 0 to 99.
    copier();
    QObject::connect(interne, &QScrollBar::rangeChanged, barre, copier);
    // Item views set their page step just after their range, with no signal
    // of its own: copy again once the view's update is over.
    QObject::connect(interne, &QScrollBar::rangeChanged, barre, copier, Qt::QueuedConnection);
    // Equal values emit nothing, so the two never chase each other.
    QObject::connect(interne, &QScrollBar::valueChanged, barre, &QScrollBar::setValue);
    QObject::connect(barre, &QScrollBar::valueChanged, interne, &QScrollBar::setValue);
}

void detruire(QWidget* w) {
    if (!w) return;
    w->hide();
    w->deleteLater();
}

namespace {
// A child object whose only work is to hold a screen object.
class Gardien : public QObject {
public:
    Gardien(QObject* parent, std::shared_ptr<void> o) : QObject(parent), objet(std::move(o)) {}
    std::shared_ptr<void> objet;
};
}  // namespace

void confier(QWidget* hote, std::shared_ptr<void> objet) { new Gardien(hote, std::move(objet)); }

}  // namespace ui
