// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Making and placing the plain widgets of the screens, with the fonts,
// colours and sizes written as the screen tables write them.
#include <QString>

#include <memory>
#include <string_view>

class QAbstractScrollArea;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class QWidget;

namespace ui {

// A full-window panel of 1280 x 720 at (0, 0) of its parent, hidden, its size
// fixed so that nothing placed in it can resize it.
QFrame* panneau(QWidget* parent, std::string_view fond);

// A button, not yet placed. Width and height in average characters and text
// lines of its font; 0 gives the natural size.
QPushButton* bouton(QWidget* parent, const QString& texte, std::string_view police,
                    int largeur_car = 0, int hauteur_lignes = 0);

// A label; colours empty keep the toolkit's own.
QLabel* etiquette(QWidget* parent, const QString& texte, std::string_view police,
                  std::string_view texte_couleur = {}, std::string_view fond = {});

// Sets a widget's background (and text colour when given) by palette.
void colorer(QWidget* w, std::string_view fond, std::string_view texte_couleur = {});

// Puts the widget's top-left corner at (x, y) and shows it; a widget with no
// size yet takes its natural size.
void placer(QWidget* w, int x, int y);

// Makes barre the vertical scroll bar of vue, both ways: the view's own
// scroll bar is hidden, barre shows where the view stands and moving barre
// scrolls the view.
void lier_defilement(QAbstractScrollArea* vue, QScrollBar* barre);

// Removes a widget with everything in it. The deletion waits for the event
// loop, because a button may be destroying its own panel from its click.
void detruire(QWidget* w);

// Keeps objet alive as long as hote exists: a screen object lives as long as
// the panel whose buttons call it.
void confier(QWidget* hote, std::shared_ptr<void> objet);

}  // namespace ui
