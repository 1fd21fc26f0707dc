// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title menu: the title screen, the leaderboard and the credits, and the
// moves between them. A new one is built at every arrival at the title, so
// the leaderboard always shows the store as it is at that moment.
#include <QFrame>
#include <QPointer>

#include <memory>

// No Q_OBJECT: moc cannot take the accented names. Buttons are bound to
// lambdas that call the methods below. Everything runs on the UI thread.
class menu_P {
public:
    // The three screens, hidden: F1 black, F2 and F4 gray.
    menu_P();

    // Fills the title screen, the leaderboard (reading the store once) and
    // the credits, then shows the title screen.
    void Setup_Menu();
    // Title screen shown, the other two hidden.
    void Ecran_Titre();
    // "Classement": the leaderboard in place of the title screen.
    void Ecran_Scores();
    // "Crédits": the credits in place of the title screen.
    void Ecran_Crédits();
    // "Jouer": the three screens destroyed, the play canvas emptied, and the
    // player selection screen opened with an empty name.
    void Lancement_menu_pseudo();

    // Null once destroyed.
    QPointer<QFrame> F1;
    QPointer<QFrame> F2;
    QPointer<QFrame> F4;
};

// A title menu that lives as long as its screens, not yet set up.
std::shared_ptr<menu_P> nouveau_menu_P();
