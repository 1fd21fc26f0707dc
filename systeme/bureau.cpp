// SPDX-License-Identifier: GPL-3.0-or-later
#include "systeme/bureau.h"

#include <QDBusConnection>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QWidget>
#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <xcb/xcb.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace systeme {

namespace {

std::string identifiant_x11;

bool defini(const char* nom) {
    const char* v = std::getenv(nom);
    return v && *v;
}

// libdbus finds the session bus from its address, or from the socket a
// systemd user session keeps in XDG_RUNTIME_DIR. Without either it would
// start a bus of its own for the display, which nobody shows anything from.
bool bus_de_session() {
    if (defini("DBUS_SESSION_BUS_ADDRESS")) return true;
    if (!defini("XDG_RUNTIME_DIR")) return false;
    const std::string prise = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus";
    struct stat s {};
    return stat(prise.c_str(), &s) == 0 && S_ISSOCK(s.st_mode);
}

// Startup-notification values with blanks, quotes or backslashes are quoted.
std::string valeur(const std::string& v) {
    if (v.find_first_of(" \"\\") == std::string::npos) return v;
    std::string q = "\"";
    for (char c : v) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + '"';
}

xcb_atom_t atome(xcb_connection_t* c, const char* nom) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(nom)), nom), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// The X11 start-up feedback ends with "remove: ID=…", sent to the root
// window in pieces of 20 bytes from a window of the sender's own.
void finir_demarrage_x11() {
    if (identifiant_x11.empty() || !defini("DISPLAY")) return;
    int numero = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &numero);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < numero && it.rem; ++i) xcb_screen_next(&it);
    const xcb_window_t racine = it.data->root;
    const xcb_window_t source = xcb_generate_id(c);
    xcb_create_window(c, 0, source, racine, -100, -100, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t debut = atome(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t suite = atome(c, "_NET_STARTUP_INFO");
    const std::string message = "remove: ID=" + valeur(identifiant_x11);
    const std::size_t longueur = message.size() + 1;  // with its closing NUL
    for (std::size_t envoye = 0; envoye < longueur; envoye += 20) {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 8;
        e.window = source;
        e.type = envoye == 0 ? debut : suite;
        std::memcpy(e.data.data8, message.c_str() + envoye, std::min<std::size_t>(20, longueur - envoye));
        xcb_send_event(c, 0, racine, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&e));
    }
    xcb_destroy_window(c, source);
    // A round trip: every message has reached the server before we leave.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
}

void notifier(const std::string& ligne, const std::string& conseil) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    const QString service = "org.freedesktop.Notifications", chemin = "/org/freedesktop/Notifications";
    // A daemon that reads markup in bodies would take a "<" or "&" of a
    // folder's name for a tag.
    const QDBusMessage capacites = bus.call(
        QDBusMessage::createMethodCall(service, chemin, service, "GetCapabilities"), QDBus::Block, 2000);
    const bool balises = capacites.type() == QDBusMessage::ReplyMessage && !capacites.arguments().isEmpty() &&
                         capacites.arguments().first().toStringList().contains("body-markup");
    QString corps = QString::fromStdString(ligne) + "\n" + QString::fromStdString(conseil);
    if (balises) corps = corps.toHtmlEscaped();
    QVariantMap indices;
    // The menu entry's name: the desktop shows the game's name and icon.
    indices["desktop-entry"] = QString("zentiro");
    // Critical: it stays until the player has read it.
    indices["urgency"] = QVariant::fromValue(uchar(2));
    QDBusMessage m = QDBusMessage::createMethodCall(service, chemin, service, "Notify");
    m << QString("Zentiro") << uint(0) << QString("zentiro") << QString("Zentiro n'a pas pu démarrer")
      << corps << QStringList() << indices << int(-1);
    bus.call(m, QDBus::Block, 3000);
}

}  // namespace

QList<QImage> lire_icones() {
    // The icon files are built into the program, the very ones the package
    // installs in the hicolor theme: the window has them wherever the game
    // was installed or built, whatever icon theme the desktop uses, and
    // without a search through the theme's folders before the first frame.
    QList<QImage> images;
    const QDir dossier(":/icones");
    for (const QString& nom : dossier.entryList(QDir::Files))
        images << QImage(dossier.filePath(nom));
    return images;
}

void donner_identite(QWidget* fenetre, const QList<QImage>& icones) {
    // The installed menu entry is zentiro.desktop.
    QGuiApplication::setDesktopFileName("zentiro");
    QIcon icone;
    for (const QImage& image : icones) icone.addPixmap(QPixmap::fromImage(image));
    fenetre->setWindowIcon(icone);
}

void retenir_demarrage_bureau() {
    if (defini("DESKTOP_STARTUP_ID")) identifiant_x11 = std::getenv("DESKTOP_STARTUP_ID");
}

bool lance_du_bureau() {
    return !isatty(STDERR_FILENO) && (defini("DISPLAY") || defini("WAYLAND_DISPLAY")) && bus_de_session();
}

void avertir_bureau(const std::string& ligne, const std::string& conseil) {
    if (!lance_du_bureau()) return;
    notifier(ligne, conseil);
    finir_demarrage_x11();
    // A Wayland token is spent by activating a window; with none to show,
    // it is dropped here, so nothing started from this process reuses it,
    // and the compositor ends its feedback when the token expires.
    unsetenv("XDG_ACTIVATION_TOKEN");
    unsetenv("DESKTOP_STARTUP_ID");
}

}  // namespace systeme
