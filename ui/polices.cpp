#include "ui/polices.h"

#include <QString>
#include <QStringList>

#include <string>
#include <unordered_map>

namespace ui {

namespace {

QFont construire(std::string_view description) {
    const QStringList mots =
        QString::fromUtf8(description.data(), qsizetype(description.size()))
            .split(' ', Qt::SkipEmptyParts);
    QStringList famille;
    int taille = 0;
    bool gras = false, italique = false, souligne = false, barre = false;
    for (const QString& mot : mots) {
        bool nombre = false;
        const int n = mot.toInt(&nombre);
        if (nombre && taille == 0) {
            taille = n;
        } else if (taille == 0) {
            famille << mot;
        } else if (mot == "bold") {
            gras = true;
        } else if (mot == "italic") {
            italique = true;
        } else if (mot == "underline") {
            souligne = true;
        } else if (mot == "overstrike") {
            barre = true;
        }
    }
    QString nom = famille.join(' ');
    if (nom.compare("impact", Qt::CaseInsensitive) == 0) {
        // Impact is a heavy condensed face; this is the closest Debian has.
        nom = "Liberation Sans Narrow";
        gras = true;
    } else if (nom.compare("arial", Qt::CaseInsensitive) == 0) {
        // The metric twin of Arial, named outright so the look does not
        // depend on each machine's fontconfig aliases.
        nom = "Liberation Sans";
    }
    QFont f(nom);
    if (taille > 0) f.setPointSize(taille);
    f.setBold(gras);
    f.setItalic(italique);
    f.setUnderline(souligne);
    f.setStrikeOut(barre);
    return f;
}

}  // namespace

QFont police(std::string_view description) {
    // A tick draws a number every 0.1 s: resolving its font once is enough.
    thread_local std::unordered_map<std::string, QFont> deja;
    auto it = deja.find(std::string(description));
    if (it == deja.end()) it = deja.emplace(std::string(description), construire(description)).first;
    return it->second;
}

}  // namespace ui
