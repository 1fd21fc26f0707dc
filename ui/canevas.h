// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A drawing surface with the few verbs the screens use: text centred on a
// point, rectangle, oval, line, removing one item or all of them, and one
// left-button press handler that installing replaces.
//
// Items are stacked in creation order: a later item lies above an earlier
// one. No item ever takes a press: every left press goes to the handler.
#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QGraphicsView>

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

class QGraphicsScene;
class QTextLayout;

namespace ui {

// A text item centred on its position, laid out as a plain text item of Qt
// would be. The layout (shaping the text into glyphs) is made when the scene
// first needs it, to paint the item or to learn its extent, never when the
// text is set: that happens after the step that changed it. The round's
// ticks change the number ten times a second while a worker waits for the
// step, and shaping the text there was most of the step's time.
class Texte : public QGraphicsItem {
public:
    Texte(const QString& texte, const QFont& police, const QColor& couleur, QPointF centre);
    ~Texte() override;

    const QString& texte() const { return texte_; }
    const QFont& police() const { return police_; }
    const QColor& couleur() const { return couleur_; }
    void changer_texte(const QString& t);

    QRectF boundingRect() const override;
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    QTextLayout& mise_en_page() const;

    QString texte_;
    QFont police_;
    QColor couleur_;
    // Made on first need, dropped when the text changes.
    mutable std::unique_ptr<QTextLayout> mise_en_page_;
    mutable QRectF cadre_;
};

class Canevas : public QGraphicsView {
public:
    using Clic = std::function<void(int x, int y)>;

    Canevas(QWidget* parent, std::string_view fond, int largeur, int hauteur);

    int texte(double x, double y, const QString& t, std::string_view police,
              std::string_view couleur);
    int rectangle(double x1, double y1, double x2, double y2, std::string_view contour,
                  double epaisseur);
    int ovale(double x1, double y1, double x2, double y2, std::string_view couleur,
              double epaisseur);
    int ligne(double x1, double y1, double x2, double y2, std::string_view couleur,
              double epaisseur);
    void supprimer(int id);
    void tout_supprimer();

    // For one number following another at the same place (the round's
    // ticks): removes text item id and draws t centred where it stood, in
    // the same font and colour, above every item drawn so far. The item is
    // reused, which costs far less than a removal and a new item. The trace
    // sees a removal and a drawing. False, and nothing drawn, when id is
    // not a text item of this canvas.
    bool remplacer_texte(int id, const QString& t);

    // Installs the left-button press handler, replacing the one before.
    void sur_clic(Clic gestionnaire);

    // Gives item id a name that assistive technology reads (the round's
    // target); removing the item removes its name.
    void nommer(int id, const QString& nom);

    // What assistive technology reads of the canvas, lowest item first: each
    // text, with its text as name, and each named item, with its place in
    // the scene.
    struct Lu {
        QString nom;
        QRectF cadre;
        bool texte;
    };
    std::vector<Lu> lus() const;

    // Told of every text drawn and every removal, in order ("+100", "-100",
    // "*" for removing everything). Empty in the game; tests watch with it.
    std::function<void(const QString&)> trace;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    // The second press of a double click arrives as a double-click event;
    // it is a press all the same.
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    int ajouter(QGraphicsItem* item);

    QGraphicsScene* scene_;
    std::map<int, QGraphicsItem*> items_;
    std::map<int, QString> noms_;
    int prochain_ = 1;
    qreal z_ = 0;
    Clic clic_;
};

}  // namespace ui
