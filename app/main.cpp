#include "app/demarrage.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return demarrer_jeu();
}
