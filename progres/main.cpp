// SPDX-License-Identifier: GPL-3.0-or-later
// "Mes progrès": a player's rounds from the history the game keeps, read
// from the player's folder or from the shared server the game's setting
// names. It only reads. With --salle [DEPUIS], the room's board of a
// session for the projector instead.
#include "progres/fenetre_progres.h"
#include "progres/fenetre_salle.h"
#include "progres/source.h"
#include "systeme/diag.h"
#include "ui/pont.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr, "usage : zentiro-progres [--salle [DEPUIS]]  (DEPUIS : « 2026-12-19 14:00 », « 14:00 » ou « aujourd'hui », par défaut aujourd'hui)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    systeme::proteger_sorties();
    bool salle = false;
    std::string saisie;
    if (argc > 1) {
        if (std::strcmp(argv[1], "--salle") != 0 || argc > 4) return usage();
        salle = true;
        // "2026-12-19 14:00" typed with or without quotes.
        for (int i = 2; i < argc; ++i) saisie += (i > 2 ? " " : "") + std::string(argv[i]);
    }
    std::optional<std::string> depuis;
    if (salle && !(depuis = debut_de_seance(saisie))) {
        std::fprintf(stderr, "zentiro-progres : moment illisible : %s\n", saisie.c_str());
        return usage();
    }
    char nom[] = "zentiro-progres";
    char* arguments[] = {nom, nullptr};
    int nombre = 1;
    QApplication app(nombre, arguments);
    ui::ouvrir();
    QApplication::setApplicationDisplayName("Mes progrès");
    QApplication::setDesktopFileName("zentiro-progres");
    QApplication::setWindowIcon(QIcon(":/icones-progres/zentiro-progres-64.png"));
    int code;
    if (salle) {
        const QString libelle = saisie.empty() ? QString("aujourd'hui") : QString::fromUtf8(saisie.c_str());
        FenetreSalle f(reglage_classement(), dossier_du_joueur() + "/" + nom_fichier_historique, *depuis,
                       libelle);
        f.showFullScreen();
        code = QApplication::exec();
    } else {
        FenetreProgres f(source_selon(reglage_classement(), dossier_du_joueur()));
        f.show();
        code = QApplication::exec();
    }
    systeme::finir_traces();
    return code;
}
