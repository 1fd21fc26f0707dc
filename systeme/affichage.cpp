// SPDX-License-Identifier: GPL-3.0-or-later
#include "systeme/affichage.h"

#include <QByteArray>
#include <QString>
#include <QLatin1String>
#include <QtGlobal>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace systeme {

namespace {

QtMessageHandler precedent = nullptr;

struct Message {
    QtMsgType type;
    QByteArray categorie;
    QString texte;
};
// Only the main thread makes the application: no other writes here.
std::vector<Message> retenus;

void ecrire(const std::string& ligne) {
    const std::string texte = ligne + "\n";
    for (std::size_t ecrit = 0; ecrit < texte.size();) {
        const ssize_t n = ::write(STDERR_FILENO, texte.data() + ecrit, texte.size() - ecrit);
        if (n <= 0) return;
        ecrit += std::size_t(n);
    }
}

// zentiro-avis, installed beside the game, tells the desktop: it needs no
// display of its own, and decides by itself whether the player started
// from a terminal.
void avertir(const std::string& ligne, const std::string& conseil) {
    char chemin[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", chemin, sizeof chemin - 1);
    if (n <= 0) return;
    chemin[n] = '\0';
    std::string avis(chemin);
    avis = avis.substr(0, avis.rfind('/') + 1) + "zentiro-avis";
    if (access(avis.c_str(), X_OK) != 0) return;
    char* arguments[] = {avis.data(), const_cast<char*>(ligne.c_str()), const_cast<char*>(conseil.c_str()),
                         nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, avis.c_str(), nullptr, nullptr, arguments, environ) != 0) return;
    int statut = 0;
    while (waitpid(pid, &statut, 0) == -1 && errno == EINTR) {
    }
}

[[noreturn]] void aucun_affichage(const QString& fatal) {
    // Qt's first word says why (a plugin missing, no display to connect
    // to, no Wayland socket); its last one only says that it gives up.
    QString raison = retenus.empty() ? fatal.section('\n', 0, 0) : retenus.front().texte;
    raison = raison.simplified();
    const std::string ligne = "Zentiro : aucun affichage n'a pu être ouvert : " + raison.toStdString();
    ecrire(ligne);
    avertir(ligne,
            "Lancez le jeu dans une session graphique (X11, ou Wayland avec le paquet qt6-wayland), "
            "puis relancez le jeu.");
    std::_Exit(1);
}

void pendant_ouverture(QtMsgType type, const QMessageLogContext& contexte, const QString& texte) {
    if (type == QtFatalMsg) aucun_affichage(texte);
    if (type == QtDebugMsg) return precedent(type, contexte, texte);
    retenus.push_back({type, contexte.category ? contexte.category : "default", texte});
}

// Once the window is up, the end of the desktop (a logout, the X server or
// the compositor gone) reaches the game as Qt's last word: on X11 a warning
// before Qt calls exit(), on Wayland a fatal message before it aborts. Either
// would run the program's destructors, or none, with its threads still
// going: the game died on an abort, or hung. Here it ends at once, with
// one line and status 1; a record step under way is stored whole or not at
// all, as the store's transactions are.
void apres_ouverture(QtMsgType type, const QMessageLogContext& contexte, const QString& texte) {
    if ((type == QtWarningMsg || type == QtFatalMsg) &&
        (texte.startsWith(QLatin1String("The X11 connection broke")) ||
         texte.startsWith(QLatin1String("The Wayland connection")))) {
        // Qt's threads may each meet the end (Wayland's reader and the main
        // thread do): the first one says it and ends the process, the
        // others wait for that, since returning to Qt would abort.
        static std::atomic<bool> dit{false};
        if (dit.exchange(true))
            for (;;) ::pause();
        ecrire("Zentiro : l'affichage a disparu : " + texte.simplified().toStdString());
        std::_Exit(1);
    }
    precedent(type, contexte, texte);
}

}  // namespace

void surveiller_ouverture_affichage() { precedent = qInstallMessageHandler(pendant_ouverture); }

void fin_ouverture_affichage() {
    qInstallMessageHandler(apres_ouverture);
    for (const Message& m : retenus) {
        const QMessageLogContext contexte(nullptr, 0, nullptr, m.categorie.constData());
        precedent(m.type, contexte, m.texte);
    }
    retenus.clear();
}

}  // namespace systeme
