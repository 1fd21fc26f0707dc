#pragma once
// A drawing surface with the few verbs the screens use: text centred on a
// point, rectangle, oval, line, removing one item or all of them, and one
// left-button press handler that installing replaces.
//
// Items are stacked in creation order: a later item lies above an earlier
// one. No item ever takes a press: every left press goes to the handler.
#include <QGraphicsView>

#include <functional>
#include <map>
#include <string_view>

class QGraphicsItem;
class QGraphicsScene;

namespace ui {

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

    // Installs the left-button press handler, replacing the one before.
    void sur_clic(Clic gestionnaire);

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
    int prochain_ = 1;
    qreal z_ = 0;
    Clic clic_;
};

}  // namespace ui
