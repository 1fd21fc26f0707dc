// SPDX-License-Identifier: GPL-3.0-or-later
#include "commun/lecture_canevas.h"
#include "ui/canevas.h"
#include "ui/couleurs.h"
#include "ui/polices.h"

#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

TEST(Canevas, EmpileDansLOrdreDeCreation) {
    ui::Canevas c(nullptr, "white", 1280, 720);
    const int a = c.rectangle(0, 0, 100, 100, "#d05e82", 2);
    c.ovale(10, 10, 50, 50, "#0008ff", 2);
    c.texte(640, 360, "42", "Arial 100", "#fb8007");
    c.ligne(0, 0, 10, 10, "#d05e82", 4);
    c.supprimer(a);
    c.rectangle(5, 5, 105, 105, "#d05e82", 2);
    const auto els = essai::elements(c);
    ASSERT_EQ(els.size(), 4u);
    EXPECT_EQ(els[0].genre, essai::Element::Ovale);
    EXPECT_EQ(els[0].remplissage, QColor("#0008ff"));
    EXPECT_EQ(els[1].genre, essai::Element::Texte);
    EXPECT_EQ(els[1].texte, "42");
    // A text item is centred on its point.
    EXPECT_NEAR(els[1].cadre.center().x(), 640, 1);
    EXPECT_NEAR(els[1].cadre.center().y(), 360, 1);
    EXPECT_EQ(els[2].genre, essai::Element::Ligne);
    EXPECT_EQ(els[3].genre, essai::Element::Rectangle);
    EXPECT_EQ(els[3].cadre, QRectF(5, 5, 100, 100));
    c.supprimer(a);  // already gone: nothing happens
    c.tout_supprimer();
    EXPECT_EQ(essai::nombre(c), 0u);
}

TEST(Canevas, UnSeulGestionnaireEtAucunItemNeRetientLaPression) {
    ui::Canevas c(nullptr, "white", 1280, 720);
    c.show();
    std::vector<QPoint> premier, second;
    c.sur_clic([&](int x, int y) { premier.emplace_back(x, y); });
    c.sur_clic([&](int x, int y) { second.emplace_back(x, y); });
    // Presses on items, on an empty spot, with the right button, and a
    // double click, which is two presses.
    c.rectangle(100, 100, 200, 200, "#d05e82", 2);
    c.texte(640, 360, "100", "Arial 100", "#fb8007");
    QTest::mouseClick(c.viewport(), Qt::LeftButton, {}, QPoint(150, 150));
    QTest::mouseClick(c.viewport(), Qt::LeftButton, {}, QPoint(640, 360));
    QTest::mouseClick(c.viewport(), Qt::RightButton, {}, QPoint(5, 5));
    // An X server delivers a double click as press, release, double-click,
    // release.
    QTest::mouseClick(c.viewport(), Qt::LeftButton, {}, QPoint(0, 719));
    QMouseEvent double_(QEvent::MouseButtonDblClick, QPointF(0, 719),
                        c.viewport()->mapToGlobal(QPointF(0, 719)), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(c.viewport(), &double_);
    QTest::mouseRelease(c.viewport(), Qt::LeftButton, {}, QPoint(0, 719));
    EXPECT_TRUE(premier.empty());
    EXPECT_EQ(second, (std::vector<QPoint>{{150, 150}, {640, 360}, {0, 719}, {0, 719}}));
}

namespace {

// The canvas drawn into a white picture, as a player would see it.
QImage rendu(QGraphicsScene& scene) {
    QImage image(1280, 720, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    scene.render(&p);
    return image;
}

// The same text as Qt's own text item draws it, centred on (x, y).
QImage rendu_de_qt(const QString& t, const char* police, const char* couleur, double x,
                   double y) {
    QGraphicsScene scene(0, 0, 1280, 720);
    auto* item = new QGraphicsSimpleTextItem(t);
    item->setFont(ui::police(police));
    item->setBrush(ui::couleur(couleur));
    const QRectF b = item->boundingRect();
    item->setPos(x - b.width() / 2, y - b.height() / 2);
    scene.addItem(item);
    return rendu(scene);
}

}  // namespace

TEST(Canevas, UnTexteSeDessineCommeLeTexteDeQt) {
    // Our text item lays its text out only when it is painted; what it
    // paints, and where, is Qt's own simple text item to the pixel.
    struct Cas {
        const char* texte;
        const char* police;
        const char* couleur;
        double x, y;
    };
    const Cas cas[] = {
        {"100", "Arial 100", "#fb8007", 640, 360},
        {"TEMPS ÉCOULÉ", "Arial 100", "#ff0000", 640, 360},
        {"NOUVEAU RECORD !", "Arial 30 bold", "#f700ff", 640, 95},
        {"Jouer en tant que zoé ?", "Arial 35 italic", "#000000", 640, 200},
        {"Deux\nlignes", "Impact 40", "#0017ff", 300, 500},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.texte);
        ui::Canevas c(nullptr, "white", 1280, 720);
        c.texte(k.x, k.y, QString::fromUtf8(k.texte), k.police, k.couleur);
        EXPECT_EQ(rendu(*c.scene()), rendu_de_qt(QString::fromUtf8(k.texte), k.police, k.couleur,
                                                 k.x, k.y));
    }
}

TEST(Canevas, RemplacerUnNombre) {
    ui::Canevas c(nullptr, "white", 1280, 720);
    std::vector<QString> ops;
    c.trace = [&](const QString& op) { ops.push_back(op); };
    const int n = c.texte(640, 360, "100", "Arial 100", "#fb8007");
    rendu(*c.scene());  // laid out and painted once, as on screen
    // A target drawn after the number lies above it, until the next number.
    c.rectangle(600, 300, 700, 400, "#d05e82", 2);
    ASSERT_TRUE(c.remplacer_texte(n, "99"));
    EXPECT_EQ(ops, (std::vector<QString>{"+100", "-100", "+99"}));
    const auto els = essai::elements(c);
    ASSERT_EQ(els.size(), 2u);
    EXPECT_EQ(els[0].genre, essai::Element::Rectangle);
    EXPECT_EQ(els[1].texte, "99");
    // Centred where the first stood, and drawn as a new "99" would be.
    EXPECT_NEAR(els[1].cadre.center().x(), 640, 0.01);
    EXPECT_NEAR(els[1].cadre.center().y(), 360, 0.01);
    ui::Canevas neuf(nullptr, "white", 1280, 720);
    neuf.rectangle(600, 300, 700, 400, "#d05e82", 2);
    neuf.texte(640, 360, "99", "Arial 100", "#fb8007");
    EXPECT_EQ(rendu(*c.scene()), rendu(*neuf.scene()));

    // Only a text item of this canvas can be replaced.
    ops.clear();
    const int r = c.rectangle(0, 0, 10, 10, "#d05e82", 2);
    EXPECT_FALSE(c.remplacer_texte(r, "98"));
    EXPECT_FALSE(c.remplacer_texte(9999, "98"));
    c.supprimer(n);
    EXPECT_FALSE(c.remplacer_texte(n, "98"));
    EXPECT_EQ(ops, (std::vector<QString>{"-99"}));
}
