// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player selection screen: a new name typed into the entry, or a stored
// name picked from the list and confirmed; then the round launch.
#include <memory>
#include <optional>
#include <string>

class QFrame;
class QLineEdit;
class QListView;
class QPushButton;
class QScrollBar;
class ModeleNoms;
namespace ui {
class Canevas;
}

// No Q_OBJECT: moc cannot take the accented names. Buttons and the list's
// selection are bound to lambdas that call the methods below.
//
// Everything here runs on the UI thread. Make it with nouveau_menu, which
// ties the object's life to its frame.
class menu {
public:
    // The blank frame: F1 shown at once over the play canvas, C1 on it, the
    // other widgets made but not placed. PseudoEntré is the empty text from
    // the title, no value after "Non", the finished round's name for "Rejouer".
    explicit menu(std::optional<std::string> PseudoEntré);

    // The four prompts on C1, then the entry, "Valider" and "Retour" placed.
    void Choix_du_pseudo();
    // The list of stored names with its scroll bar, filled by the name-list
    // query; picking a row calls Jouer_en_tant_que.
    void affichageJoueurs();
    // "Valider": the new-name rule, then the duplicate test, then the launch.
    void Validation();
    // "Oui" and "Rejouer": the round launch for PseudoEntré, which must hold
    // a name.
    void rejoue();
    // A change of the list's selection: the confirmation view.
    void Jouer_en_tant_que();
    // "Non": a fresh selection screen in the same object.
    void annulation();
    // "Retour": the screen destroyed and a new title menu; the title music
    // is left as it is.
    void quitter();

    QFrame* F1 = nullptr;
    ui::Canevas* C1 = nullptr;
    std::optional<std::string> PseudoEntré;
    QPushButton* B1 = nullptr;
    QPushButton* B2 = nullptr;
    QLineEdit* E1 = nullptr;
    QListView* LB1 = nullptr;
    QScrollBar* SB1 = nullptr;

private:
    friend std::shared_ptr<menu> nouveau_menu(std::optional<std::string>);

    void cadre_vide(std::optional<std::string> pseudo);
    void refus(const char* message, double x, double y, const char* police);
    void lancement(const std::string& nom);
    // Forgets the widgets of a destroyed frame.
    void oublier_widgets();

    // The rows of LB1, owned by it.
    ModeleNoms* modele_ = nullptr;
    // Set by nouveau_menu: annulation hands the object to its new frame.
    std::weak_ptr<menu> moi_;
};

// Makes a menu and keeps it alive as long as its frame (and, after "Non",
// as long as the new frame).
std::shared_ptr<menu> nouveau_menu(std::optional<std::string> PseudoEntré);

// The player selection screen as "Jouer" opens it: an empty name, the
// prompts, the entry and the list of stored names.
std::shared_ptr<menu> ouvrir_selection();
