// SPDX-License-Identifier: GPL-3.0-or-later
// "Mes progrès": a player's rounds from the history the game keeps, read
// from the player's folder or from the shared server the game's setting
// names. It only reads.
#include "progres/fenetre_progres.h"
#include "progres/source.h"
#include "systeme/diag.h"
#include "ui/pont.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstring>

int main(int argc, char**) {
    systeme::proteger_sorties();
    if (argc > 1) {
        std::fprintf(stderr, "usage : zentiro-progres (le programme ne prend aucun argument)\n");
        return 2;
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
    {
        FenetreProgres f(source_selon(reglage_classement(), dossier_du_joueur()));
        f.show();
        code = QApplication::exec();
    }
    systeme::finir_traces();
    return code;
}
