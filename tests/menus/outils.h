// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the title menu tests share: a window with a title picture, and ways
// to find and press the real widgets of a screen.
#include "commun/environnement.h"
#include "menus/menu_p.h"

#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTableView>

namespace essai {

class EnvMenu : public EnvJeu {
protected:
    void SetUp() override {
        EnvJeu::SetUp();
        // Start-up loads it from the working directory; any picture will do.
        image = QPixmap(400, 300);
        image.fill(Qt::darkRed);
        fond = &image;
    }
    void TearDown() override {
        EnvJeu::TearDown();
        fond = nullptr;
    }

    // A title menu as start_Menu builds it, kept by the test as well.
    std::shared_ptr<menu_P> titre() {
        auto m = nouveau_menu_P();
        m->Setup_Menu();
        return m;
    }

    QPixmap image;
};

// The one button of that text inside w; fails the test when there is not
// exactly one.
inline QPushButton* bouton(QWidget* w, const QString& texte) {
    QPushButton* trouve = nullptr;
    int n = 0;
    for (auto* b : w->findChildren<QPushButton*>())
        if (b->text() == texte) {
            trouve = b;
            ++n;
        }
    EXPECT_EQ(n, 1) << texte.toStdString();
    return trouve;
}

// A player's click: the button must be on screen to be pressed.
inline void cliquer(QPushButton* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible()) << b->text().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

inline QTableView* tableau(QWidget* F2) { return F2->findChild<QTableView*>(); }

// The six cells of a table row as shown.
inline QStringList ligne(QTableView* t, int r) {
    QStringList cellules;
    for (int c = 0; c < t->model()->columnCount(); ++c)
        cellules << t->model()->index(r, c).data().toString();
    return cellules;
}

}  // namespace essai
