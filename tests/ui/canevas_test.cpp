#include "commun/lecture_canevas.h"
#include "ui/canevas.h"

#include <QMouseEvent>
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
