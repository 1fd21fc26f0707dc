// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/canevas.h"

#include "ui/couleurs.h"
#include "ui/echelle.h"
#include "ui/polices.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QTextLayout>

#include <algorithm>

namespace ui {

Texte::Texte(const QString& texte, const QFont& police, const QColor& couleur, QPointF centre)
    : texte_(texte), police_(police), couleur_(couleur) {
    setPos(centre);
}

Texte::~Texte() = default;

void Texte::changer_texte(const QString& t) {
    if (t == texte_) return;
    prepareGeometryChange();
    texte_ = t;
    mise_en_page_.reset();
    update();
}

QTextLayout& Texte::mise_en_page() const {
    if (!mise_en_page_) {
        // As Qt's simple text item: one line per line of the text, as wide
        // as its widest line, as high as its lines together.
        QString t = texte_;
        t.replace(u'\n', QChar::LineSeparator);
        mise_en_page_ = std::make_unique<QTextLayout>(t, police_);
        QTextLayout& m = *mise_en_page_;
        m.setCacheEnabled(true);
        m.beginLayout();
        while (m.createLine().isValid()) {
        }
        m.endLayout();
        qreal largeur = 0, y = 0;
        for (int i = 0; i < m.lineCount(); ++i) {
            QTextLine ligne = m.lineAt(i);
            largeur = qMax(largeur, ligne.naturalTextWidth());
            ligne.setPosition(QPointF(0, y));
            y += ligne.height();
        }
        cadre_ = QRectF(-largeur / 2, -y / 2, largeur, y);
    }
    return *mise_en_page_;
}

QRectF Texte::boundingRect() const {
    mise_en_page();
    return cadre_;
}

void Texte::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) {
    QTextLayout& m = mise_en_page();
    p->setFont(police_);
    p->setPen(couleur_);
    p->setBrush(Qt::NoBrush);
    // Moved to the text's corner first, then drawn at (0, 0): glyphs land on
    // the same fractions of a pixel as with Qt's own text item.
    p->translate(cadre_.topLeft());
    m.draw(p, QPointF(0, 0));
}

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
    // A press still takes the focus from the entry, as before; Tab passes
    // over the canvas, which has nothing to do with a key.
    setFocusPolicy(Qt::ClickFocus);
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
    auto* item = new Texte(t, police(police_), couleur(couleur_), QPointF(x, y));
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

bool Canevas::remplacer_texte(int id, const QString& t) {
    auto it = items_.find(id);
    if (it == items_.end()) return false;
    auto* item = dynamic_cast<Texte*>(it->second);
    if (!item) return false;
    if (trace) trace("-" + item->texte());
    item->changer_texte(t);
    // Above whatever was drawn since, as a new item would be; when nothing
    // was, its place is already right.
    if (item->zValue() != z_ - 1) item->setZValue(z_++);
    if (trace) trace("+" + t);
    return true;
}

void Canevas::supprimer(int id) {
    auto it = items_.find(id);
    if (it == items_.end()) return;
    if (trace) {
        auto* t = dynamic_cast<Texte*>(it->second);
        trace("-" + (t ? t->texte() : QString()));
    }
    delete it->second;
    items_.erase(it);
    noms_.erase(id);
}

void Canevas::tout_supprimer() {
    if (trace) trace("*");
    for (auto& [id, item] : items_) delete item;
    items_.clear();
    noms_.clear();
}

void Canevas::nommer(int id, const QString& nom) {
    if (items_.count(id)) noms_[id] = nom;
}

std::vector<Canevas::Lu> Canevas::lus() const {
    std::vector<std::pair<qreal, Lu>> trouves;
    for (const auto& [id, item] : items_) {
        auto nom = noms_.find(id);
        if (nom != noms_.end())
            trouves.push_back({item->zValue(), {nom->second, item->sceneBoundingRect(), false}});
        else if (auto* t = dynamic_cast<const Texte*>(item))
            trouves.push_back({item->zValue(), {t->texte(), item->sceneBoundingRect(), true}});
    }
    std::sort(trouves.begin(), trouves.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Lu> lus;
    for (auto& [z, lu] : trouves) lus.push_back(std::move(lu));
    return lus;
}

void Canevas::sur_clic(Clic gestionnaire) { clic_ = std::move(gestionnaire); }

void Canevas::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && clic_) {
        // The press is judged at the logical pixel that holds the centre
        // of the screen pixel pressed (ui/echelle.h), so that the pixels
        // drawn for a target's outline are judged alike at every scale.
        // The position in the window keeps the fraction that Qt rounds off
        // the widget's and the global one; the screen pixel is found again
        // from it, and the rest is done in whole numbers.
        const QWidget* fenetre = viewport()->window();
        const double ratio = fenetre->devicePixelRatioF();
        const Echelle echelle = echelle_de(ratio);
        const QPoint origine = viewport()->mapTo(fenetre, QPoint(0, 0));
        const auto logique = [&](double position, int decalage) {
            return int(pixel_logique(pixel_ecran(position, ratio), echelle)) - decalage;
        };
        const QPointF p = mapToScene(QPoint(logique(e->scenePosition().x(), origine.x()),
                                            logique(e->scenePosition().y(), origine.y())));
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
