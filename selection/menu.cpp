// SPDX-License-Identifier: GPL-3.0-or-later
#include "selection/menu.h"

#include "app/globaux.h"
#include "app/navigation.h"
#include "selection/modele_noms.h"
#include "selection/regle_pseudo.h"
#include "selection/texte_noms.h"
#include "store/classement.h"
#include "store/panne.h"
#include "systeme/diag.h"
#include "systeme/fermeture.h"
#include "ui/canevas.h"
#include "ui/ecran.h"
#include "ui/polices.h"
#include "ui/pont.h"
#include "ui/texte.h"
#include "ui/widgets.h"

#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr const char* noir = "#000000";
constexpr const char* rouge = "#da1c1c";
constexpr const char* message_regle =
    "Votre Pseudo ne doit pas contenir de Majuscules, de chiffres et de caractères spéciaux";
constexpr const char* message_doublon =
    "Ce nom d'utilisateur existe déjà, merci de le selectionner pour jouer avec ---->";
// The names could not be read: whether this one is taken is not known, and
// a round under a name someone else holds would write into their row.
constexpr const char* message_panne =
    "Nom non vérifié : le classement ne répond pas, réessayez dans un instant";

// The list box: 17 average characters wide and 7 rows high in its font.
constexpr const char* police_liste = "Arial 40";
constexpr int liste_caracteres = 17;
constexpr int liste_lignes = 7;
// Its separate scroll bar stands at a fixed place, over the list's right edge.
constexpr int barre_x = 1260, barre_y = 145, barre_hauteur = 435;

}  // namespace

menu::menu(std::optional<std::string> PseudoEntré_) { cadre_vide(std::move(PseudoEntré_)); }

void menu::cadre_vide(std::optional<std::string> pseudo) {
    F1 = ui::panneau(jeu, "gray");
    F1->raise();
    F1->show();

    C1 = new ui::Canevas(F1, "white", ui::largeur_ecran, ui::hauteur_ecran);
    C1->show();

    PseudoEntré = std::move(pseudo);

    B1 = ui::bouton(F1, "Valider", "Arial 20");
    QObject::connect(B1, &QPushButton::clicked, B1, [this] { Validation(); });
    B2 = ui::bouton(F1, "Retour", "Impact 40");
    QObject::connect(B2, &QPushButton::clicked, B2, [this] { quitter(); });

    E1 = new QLineEdit(F1);
    E1->setFont(ui::police("Arial 35 italic"));
    ui::colorer(E1, "#cfc8c8");
    E1->resize(320, 100);
    E1->hide();

    LB1 = new QListView(F1);
    LB1->setFont(ui::police(police_liste));
    ui::colorer(LB1, "#cbcbcb");
    const QFontMetrics fm(LB1->font());
    modele_ = new ModeleNoms(LB1, fm.height());
    LB1->setModel(modele_);
    LB1->setSelectionMode(QAbstractItemView::SingleSelection);
    LB1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Names as stored: one wider than the list is cut by its edge, not "…".
    LB1->setTextElideMode(Qt::ElideNone);
    // Every row has the same height, so the view lays out 100 000 names
    // without measuring each one; whole rows scroll, as in a list box.
    LB1->setUniformItemSizes(true);
    LB1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // SB1 is the list's scroll bar; the view's own ones stay hidden.
    LB1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int bord = LB1->frameWidth();
    LB1->resize(fm.horizontalAdvance(QChar('0')) * liste_caracteres + 2 * bord,
                fm.height() * liste_lignes + 2 * bord);
    LB1->hide();

    SB1 = new QScrollBar(Qt::Vertical, F1);
    SB1->setFocusPolicy(Qt::NoFocus);
    SB1->resize(SB1->sizeHint().width(), barre_hauteur);
    SB1->hide();
}

void menu::Choix_du_pseudo() {
    C1->texte(250, 200, "Creez un profil", "Arial 50", noir);
    C1->texte(ui::centre_x, ui::centre_y, "OU", "Arial 50 bold underline", noir);
    C1->texte(1010, 100, "Séléctionnez un utilisateur déjà existant", "Arial 20", noir);
    C1->texte(1010, 130, "(De préférence le votre !)", "Arial 10", noir);
    ui::placer(E1, 75, 320);
    ui::placer(B1, 180, 470);
    ui::placer(B2, 50, 576);
}

void menu::affichageJoueurs() {
    ui::lier_defilement(LB1, SB1);

    ui::placer(SB1, barre_x, barre_y);
    ui::placer(LB1, ui::largeur_ecran - LB1->width(), (ui::hauteur_ecran - LB1->height()) / 2);

    modele_->remplir(cursor);

    QObject::connect(LB1->selectionModel(), &QItemSelectionModel::selectionChanged, LB1,
                     [this] { Jouer_en_tant_que(); });
}

void menu::Validation() {
    const QString saisie = E1->text();
    if (!pseudo_conforme(saisie)) {
        refus(message_regle, 270, 250, "Arial 10");
        return;
    }
    const std::string nom = saisie.toStdString();
    std::vector<std::string> noms;
    try {
        if (!ui::hors_ui([&] { noms = cursor.requete_tous_les_noms(); })) return;
    } catch (const ErreurClassement& e) {
        signaler_panne(e);
        if (!systeme::ferme()) refus(message_panne, 290, 250, "Arial 13");
        return;
    }
    systeme::diag(texte_diag_noms(noms));
    if (std::find(noms.begin(), noms.end(), nom) != noms.end()) {
        refus(message_doublon, 290, 250, "Arial 13");
        return;
    }
    lancement(nom);
}

void menu::refus(const char* message, double x, double y, const char* police) {
    C1->tout_supprimer();
    C1->texte(x, y, message, police, rouge);
    Choix_du_pseudo();
}

void menu::rejoue() { lancement(PseudoEntré.value()); }

void menu::lancement(const std::string& nom) {
    QFrame* cadre = F1;
    oublier_widgets();
    ui::detruire(cadre);
    aller_a_la_manche(nom);
}

void menu::Jouer_en_tant_que() {
    if (!LB1) return;
    const QModelIndexList choisis = LB1->selectionModel()->selectedIndexes();
    if (choisis.isEmpty()) return;
    const std::string nom = modele_->nom(choisis.first().row());
    PseudoEntré = nom;

    C1->tout_supprimer();
    C1->texte(640, 180, ui::qtexte("Jouer en tant que " + nom + " ?"), "Arial 50 bold", noir);
    // The row may have gone since the list was filled (another program
    // writing the file): the score is then left blank rather than guessed.
    const std::vector<Valeur> scores = sans_panne([&] {
        std::vector<Valeur> lus;
        ui::hors_ui([&] { lus = cursor.requete_scores(nom); });
        return lus;
    });
    if (systeme::ferme()) return;
    const std::string score = scores.empty() ? std::string() : texte(scores.front());
    C1->texte(640, 260, ui::qtexte("Score du Joueur : " + score), "Arial 40", noir);

    // Deferred deletions: this runs inside the list's own selection signal.
    for (QWidget* w : std::initializer_list<QWidget*>{E1, B1, B2, LB1, SB1}) ui::detruire(w);
    E1 = nullptr;
    B1 = B2 = nullptr;
    LB1 = nullptr;
    SB1 = nullptr;
    modele_ = nullptr;

    QPushButton* b_accept = ui::bouton(F1, "Oui", "Arial 50");
    QObject::connect(b_accept, &QPushButton::clicked, b_accept, [this] { rejoue(); });
    QPushButton* b_retourmenu = ui::bouton(F1, "Non", "Arial 50");
    QObject::connect(b_retourmenu, &QPushButton::clicked, b_retourmenu, [this] { annulation(); });
    ui::placer(b_accept, 440, 380);
    ui::placer(b_retourmenu, 640, 380);

    // The name as stored, its control characters escaped.
    systeme::diag(echapper(nom));
}

void menu::annulation() {
    QFrame* ancien = F1;
    oublier_widgets();
    ui::detruire(ancien);
    cadre_vide(std::nullopt);
    // The old frame, which kept this object alive, is on its way out.
    if (auto moi = moi_.lock()) ui::confier(F1, moi);
    affichageJoueurs();
    Choix_du_pseudo();
}

void menu::quitter() {
    QFrame* cadre = F1;
    oublier_widgets();
    ui::detruire(cadre);
    start_Menu();
}

void menu::oublier_widgets() {
    F1 = nullptr;
    C1 = nullptr;
    B1 = B2 = nullptr;
    E1 = nullptr;
    LB1 = nullptr;
    SB1 = nullptr;
    modele_ = nullptr;
}

std::shared_ptr<menu> nouveau_menu(std::optional<std::string> PseudoEntré) {
    auto m = std::make_shared<menu>(std::move(PseudoEntré));
    m->moi_ = m;
    ui::confier(m->F1, m);
    return m;
}

std::shared_ptr<menu> ouvrir_selection() {
    auto m = nouveau_menu(std::string());
    m->Choix_du_pseudo();
    m->affichageJoueurs();
    return m;
}
