// SPDX-License-Identifier: GPL-3.0-or-later
// zentiro-avis LINE ADVICE: run by the launcher when it cannot start the
// game (no player folder, a copy that failed), after it has written LINE on
// stderr. Started from the desktop, the player sees LINE and ADVICE as a
// notification and the desktop's start-up feedback ends; from a terminal it
// does nothing.
#include "systeme/bureau.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    systeme::retenir_demarrage_bureau();
    if (!systeme::lance_du_bureau()) return 0;
    // Qt reads options of its own from a command line: it gets none.
    char nom[] = "zentiro-avis";
    char* arguments[] = {nom, nullptr};
    int nombre = 1;
    QCoreApplication app(nombre, arguments);
    systeme::avertir_bureau(argv[1], argv[2]);
    return 0;
}
