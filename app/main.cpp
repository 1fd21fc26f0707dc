// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/demarrage.h"
#include "systeme/affichage.h"
#include "systeme/bureau.h"
#include "systeme/diag.h"
#include "ui/style.h"

#include <QApplication>

int main(int, char**) {
    systeme::proteger_sorties();
    systeme::retenir_demarrage_bureau();
    ui::preparer_apparence();
    // The game takes no command line. Qt reads options of its own from the
    // one it is given (-qwindowtitle, -platform, -style…), so it gets a
    // fixed program name and nothing else.
    char nom[] = "zentiro";
    char* arguments[] = {nom, nullptr};
    int nombre = 1;
    systeme::surveiller_ouverture_affichage();
    QApplication app(nombre, arguments);
    systeme::fin_ouverture_affichage();
    ui::fixer_apparence();
    return terminer_jeu(demarrer_jeu());
}
