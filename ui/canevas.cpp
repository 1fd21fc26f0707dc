#include "ui/canevas.h"

#include "ui/couleurs.h"
#include "ui/polices.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QPen>

namespace ui {

Canevas::Canevas(QWidget* parent, std::string_view fond, int largeur, int hauteur)
    : QGraphicsView(parent), scene_(new QGraphicsScene(0, 0, largeur, hauteur, this)) {
    setScene(scene_);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundBrush(couleur(fond));
    setRenderHint(QPainter::Antialiasing);
    // Only the handler reacts to the mouse; the scene never sees presses.
    setInteractive(false);
    setGeometry(0, 0, largeur, hauteur);
    // Items are never moved, so the index would only cost time on each add.
    scene_->setItemIndexMethod(QGraphicsScene::NoIndex);
}

int Canevas::ajouter(QGraphicsItem* item) {
    // Equal z would also stack by insertion, but an explicit rising z keeps
    // creation order whatever Qt does with removals.
    item->setZValue(z_++);
    item->setAcceptedMouseButtons(Qt::NoButton);
    scene_->addItem(item);
    const int id = prochain_++;
    items_.emplace(id, item);
    return id;
}

int Canevas::texte(double x, double y, const QString& t, std::string_view police_,
                   std::string_view couleur_) {
    auto* item = new QGraphicsSimpleTextItem(t);
    item->setFont(police(police_));
    item->setBrush(couleur(couleur_));
    const QRectF b = item->boundingRect();
    item->setPos(x - b.width() / 2, y - b.height() / 2);
    if (trace) trace("+" + t);
    return ajouter(item);
}

int Canevas::rectangle(double x1, double y1, double x2, double y2, std::string_view contour,
                       double epaisseur) {
    auto* item = new QGraphicsRectItem(QRectF(QPointF(x1, y1), QPointF(x2, y2)));
    item->setPen(QPen(couleur(contour), epaisseur, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    item->setBrush(Qt::NoBrush);
    return ajouter(item);
}

int Canevas::ovale(double x1, double y1, double x2, double y2, std::string_view couleur_,
                   double epaisseur) {
    auto* item = new QGraphicsEllipseItem(QRectF(QPointF(x1, y1), QPointF(x2, y2)));
    const QColor c = couleur(couleur_);
    item->setPen(QPen(c, epaisseur));
    item->setBrush(c);
    return ajouter(item);
}

int Canevas::ligne(double x1, double y1, double x2, double y2, std::string_view couleur_,
                   double epaisseur) {
    auto* item = new QGraphicsLineItem(x1, y1, x2, y2);
    item->setPen(QPen(couleur(couleur_), epaisseur, Qt::SolidLine, Qt::FlatCap));
    return ajouter(item);
}

void Canevas::supprimer(int id) {
    auto it = items_.find(id);
    if (it == items_.end()) return;
    if (trace) {
        auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(it->second);
        trace("-" + (t ? t->text() : QString()));
    }
    delete it->second;
    items_.erase(it);
}

void Canevas::tout_supprimer() {
    if (trace) trace("*");
    for (auto& [id, item] : items_) delete item;
    items_.clear();
}

void Canevas::sur_clic(Clic gestionnaire) { clic_ = std::move(gestionnaire); }

void Canevas::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && clic_) {
        const QPointF p = mapToScene(e->position().toPoint());
        // Copied first: a handler may install another one while it runs.
        Clic c = clic_;
        c(int(p.x()), int(p.y()));
    }
    e->accept();
}

void Canevas::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }
void Canevas::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void Canevas::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

}  // namespace ui
