// SPDX-License-Identifier: GPL-3.0-or-later
#include "round/partie.h"

#include "app/globaux.h"
#include "audio/sons.h"
#include "round/fils.h"
#include "round/jugement.h"
#include "round/reglages.h"
#include "systeme/diag.h"
#include "systeme/fermeture.h"
#include "ui/canevas.h"
#include "ui/ecran.h"
#include "ui/pont.h"
#include "ui/texte.h"
#include "ui/widgets.h"

#include <QLabel>

#include <chrono>

namespace {
constexpr const char* police_nombres = "Arial 100";
}  // namespace

partie::partie(std::string Pseudo_, int sec_, int touché_, int raté_, int x1_, int x2_, int y1_,
               int y2_, JournalClics stats_)
    : Pseudo(std::move(Pseudo_)), sec(sec_), touché(touché_), raté(raté_), x1(x1_), x2(x2_),
      y1(y1_), y2(y2_), stats(std::move(stats_)) {}

void partie::démarage_partie() {
    if (systeme::ferme()) return;
    jouer_gmS();
    const bool ok = ui::sur_ui([this] {
        nom_joueur = ui::etiquette(jeu, ui::qtexte(Pseudo), "Arial 20", "#cdcecc",
                                   "white");
        ui::placer(nom_joueur, 0, 685);
    });
    if (!ok) return;
    // The round keeps time from the moment its 3 is drawn: each number of
    // the countdown is due one second after the one before, the first tick
    // three seconds after the 3, and each pause lasts until the next step
    // is due. A step drawn late (a slow wake-up, a slow frame) so takes its
    // lateness out of its own pause, and the round keeps its length. A step
    // whose time has already come when the one before is drawn (the machine
    // stalled) follows at once: each number is still drawn, in order, and a
    // stall delays the steps around it, never the end of the round by more
    // than itself.
    using horloge = std::chrono::steady_clock;
    horloge::time_point debut{};
    int k = 0;
    for (int n : {3, 2, 1}) {
        int id = 0;
        if (!ui::sur_ui([&] {
                id = canvas_cible->texte(ui::centre_x, ui::centre_y, QString::number(n),
                                         police_nombres, "#39a912");
            }))
            return;
        if (k == 0) debut = horloge::now();
        ++k;
        if (!systeme::pause_jusqu_a(debut + k * rythme().seconde)) return;
        if (!ui::sur_ui([&] { canvas_cible->supprimer(id); })) return;
    }
    depart_tics = debut + 3 * rythme().seconde;
    auto moi = shared_from_this();
    const int depart = sec;
    lancer_fil([moi, depart] { moi->Timer(depart); });
    creation_cible();
}

void partie::Timer(int compte) {
    using horloge = std::chrono::steady_clock;
    // Tick k is due k ticks after the first, and the time-up 100 ticks
    // after it, however late any single step woke up or was drawn: the
    // round's own schedule, not the sum of its steps.
    horloge::time_point debut = depart_tics;
    int id = 0;
    for (int c = compte; c >= 1; --c) {
        // Removing one number and drawing the next are one step on the UI
        // thread: no frame shows an empty canvas between two ticks. The
        // number's item is reused rather than made anew, which keeps the
        // step short.
        if (!ui::sur_ui([&] {
                if (!id || !canvas_cible->remplacer_texte(id, QString::number(c)))
                    id = canvas_cible->texte(ui::centre_x, ui::centre_y, QString::number(c),
                                             police_nombres, "#fb8007");
            }))
            return;
        if (c == compte && debut == horloge::time_point{}) debut = horloge::now();
        if (!systeme::pause_jusqu_a(debut + (compte - c + 1) * rythme().tic)) return;
    }
    // Time-up is one step on the UI thread, where presses are judged too, so
    // a press is judged wholly before it or ignored after it.
    const bool ok = ui::sur_ui([&] {
        if (id) canvas_cible->supprimer(id);
        canvas_cible->texte(ui::centre_x, ui::centre_y, "0", police_nombres, "#fb8007");
        sec = 0;
        ui::detruire(nom_joueur);
        nom_joueur = nullptr;
        canvas_cible->tout_supprimer();
        canvas_cible->texte(ui::centre_x, ui::centre_y, "TEMPS ÉCOULÉ", police_nombres,
                            "#ff0000");
    });
    if (!ok) return;
    if (!systeme::pause(rythme().seconde)) return;
    if (!ui::sur_ui([] { canvas_cible->tout_supprimer(); })) return;
    if (remise()) remise()(ResultatManche{Pseudo, touché, raté, std::move(stats), std::move(chrono)});
}

void partie::creation_cible() {
    const Cible c = cible_au_hasard();
    x1 = c.x1;
    x2 = c.x2;
    y1 = c.y1;
    y2 = c.y2;
    auto moi = shared_from_this();
    ui::sur_ui([moi] {
        rectangle = canvas_cible->rectangle(moi->x1, moi->y1, moi->x2, moi->y2, ui::couleur_cible, 2);
        // The moment it is drawn, not the moment its place was drawn at
        // random: the first target is placed on the round thread.
        moi->chrono.cible(Chronologie::horloge::now(), moi->x1, moi->y1, moi->x2, moi->y2);
        canvas_cible->sur_clic([moi](int x, int y) { moi->gm(x, y); });
    });
}

void partie::gm(int x, int y) {
    const auto quand = Chronologie::horloge::now();
    const Verdict v = juger(sec, Cible{x1, y1, x2, y2}, x, y, touché, raté, stats);
    // Noted before a hit draws the next target, so the press comes first.
    if (v != Verdict::ignoree) chrono.appui(quand, x, y, v == Verdict::touchee);
    switch (v) {
    case Verdict::ignoree:
        return;
    case Verdict::touchee:
        canvas_cible->supprimer(rectangle);
        creation_cible();
        systeme::diag(std::to_string(sec));
        systeme::diag(std::to_string(touché));
        systeme::diag(stats.texte());
        return;
    case Verdict::ratee:
        systeme::diag("non");
        systeme::diag(stats.texte());
        return;
    }
}

void lancer_partie(const std::string& Pseudo) {
    auto p = std::make_shared<partie>(Pseudo, 100, 0, 0, 0, 0, 0, 0, JournalClics{});
    // No handle kept and no wait: the UI thread must go back to its event
    // loop to carry out the round thread's drawing.
    lancer_fil([p] { p->démarage_partie(); });
}
