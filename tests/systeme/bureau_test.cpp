// SPDX-License-Identifier: GPL-3.0-or-later
// When a failed start is also told on the desktop: only with no terminal on
// standard error, a display, and a session bus to send through; and the
// window's identity names the installed menu entry.
#include "systeme/bureau.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Sets or clears one variable for the length of a case.
void poser(const char* nom, const char* valeur) {
    if (valeur)
        setenv(nom, valeur, 1);
    else
        unsetenv(nom);
}

struct Cas {
    const char* nom;
    bool terminal;
    const char* display;
    const char* wayland;
    const char* adresse_bus;
    bool prise_bus;  // a socket at $XDG_RUNTIME_DIR/bus
    bool attendu;
};

TEST(Bureau, lance_du_bureau_selon_le_terminal_l_ecran_et_le_bus) {
    const Cas cas[] = {
        {"menu sous X11", false, ":0", nullptr, "unix:path=/nulle/part", false, true},
        {"menu sous Wayland", false, nullptr, "wayland-0", "unix:path=/nulle/part", false, true},
        {"bus de la session systemd", false, ":0", nullptr, nullptr, true, true},
        {"terminal", true, ":0", nullptr, "unix:path=/nulle/part", false, false},
        {"ssh sans écran", false, nullptr, nullptr, "unix:path=/nulle/part", false, false},
        {"aucun bus", false, ":0", nullptr, nullptr, false, false},
    };
    const char* noms[] = {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"};
    QByteArray avant[4];
    bool avait[4];
    for (int i = 0; i < 4; ++i) {
        avait[i] = std::getenv(noms[i]) != nullptr;
        avant[i] = qgetenv(noms[i]);
    }
    const int erreur = dup(STDERR_FILENO);
    int maitre = -1, esclave = -1;
    ASSERT_EQ(openpty(&maitre, &esclave, nullptr, nullptr, nullptr), 0);
    const int nul = open("/dev/null", O_WRONLY);
    QTemporaryDir execution;
    const int prise = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    const QByteArray chemin = execution.filePath("bus").toLocal8Bit();
    ASSERT_LT(std::size_t(chemin.size()), sizeof adresse.sun_path);
    std::copy(chemin.begin(), chemin.end(), adresse.sun_path);
    ASSERT_EQ(bind(prise, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);

    for (const Cas& c : cas) {
        dup2(c.terminal ? esclave : nul, STDERR_FILENO);
        poser("DISPLAY", c.display);
        poser("WAYLAND_DISPLAY", c.wayland);
        poser("DBUS_SESSION_BUS_ADDRESS", c.adresse_bus);
        poser("XDG_RUNTIME_DIR", c.prise_bus ? execution.path().toLocal8Bit().constData() : "/nulle/part");
        const bool vu = systeme::lance_du_bureau();
        dup2(erreur, STDERR_FILENO);
        EXPECT_EQ(vu, c.attendu) << c.nom;
    }
    for (int i = 0; i < 4; ++i) poser(noms[i], avait[i] ? avant[i].constData() : nullptr);
    close(erreur);
    close(nul);
    close(prise);
    close(maitre);
    close(esclave);
}

TEST(Bureau, la_fenetre_nomme_l_entree_de_menu_installee_et_porte_chaque_taille_d_icone) {
    QWidget fenetre;
    systeme::donner_identite(&fenetre, systeme::lire_icones());
    const QDir paquet(QString(ZENTIRO_SOURCE) + "/paquet");
    // The game's entry and icons; the package's second program, "Mes
    // progrès", has its own beside them (zentiro-progres).
    const QStringList entrees = paquet.entryList({"*.desktop"});
    ASSERT_EQ(entrees.size(), 2);
    EXPECT_EQ(QGuiApplication::desktopFileName(), "zentiro");
    EXPECT_TRUE(entrees.contains(QGuiApplication::desktopFileName() + ".desktop"));
    const QStringList icones = QDir(paquet.filePath("icones")).entryList({"zentiro-[0-9]*.png"});
    ASSERT_EQ(icones.size(), 8);
    EXPECT_EQ(fenetre.windowIcon().availableSizes().size(), icones.size());
}

}  // namespace
