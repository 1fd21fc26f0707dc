// SPDX-License-Identifier: GPL-3.0-or-later
// What waits for a window's first frame runs once it is painted, never
// before, and never waits for a window that shows nothing.
#include "systeme/premiere_image.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class Compteur : public QWidget {
public:
    int peintures = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++peintures; }
};

TEST(PremiereImage, VientApresLaPremierePeinture) {
    Compteur fenetre;
    fenetre.resize(200, 100);
    fenetre.show();
    int peintures_vues = -1;
    systeme::apres_premiere_image(&fenetre, [&] { peintures_vues = fenetre.peintures; });
    EXPECT_EQ(peintures_vues, -1) << "appelé tout de suite";
    ASSERT_TRUE(QTest::qWaitFor([&] { return peintures_vues != -1; }, 2000));
    EXPECT_GE(peintures_vues, 1);
}

TEST(PremiereImage, FenetreJamaisMontreeNAttendPas) {
    QWidget fenetre;
    bool fait = false;
    systeme::apres_premiere_image(&fenetre, [&] { fait = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return fait; }, 2000));
}

}  // namespace
