// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/polices.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <string>
#include <unordered_map>

namespace ui {

namespace {

// "Arial [Monotype]" is how the font database lists a family that more than
// one foundry provides.
QString sans_fonderie(const QString& famille) {
    const qsizetype crochet = famille.indexOf(" [");
    return crochet < 0 ? famille : famille.left(crochet);
}

bool possede(const QStringList& disponibles, const QString& famille) {
    for (const QString& f : disponibles)
        if (sans_fonderie(f).compare(famille, Qt::CaseInsensitive) == 0) return true;
    return false;
}

struct Choix {
    Famille impact, arial;
};

// Fontconfig answers a request for a family it lacks with some other face
// (on Debian, "Impact" comes back as a dingbat font), so asking for "Impact"
// and trusting the answer will not do: only a family that the database
// lists, and that a font of that name then really resolves to, counts.
Choix choisir_sur_cette_machine() {
    const QStringList listees = QFontDatabase::families();
    QStringList reelles;
    for (const char* nom : {"Impact", "Arial"})
        if (possede(listees, nom) &&
            QFontInfo(QFont(nom)).family().compare(nom, Qt::CaseInsensitive) == 0)
            reelles << nom;
    return {choisir_famille("Impact", reelles), choisir_famille("Arial", reelles)};
}

const Choix& choix() {
    static const Choix c = choisir_sur_cette_machine();
    return c;
}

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
    const QString nom = famille.join(' ');
    Famille f{nom};
    if (nom.compare("impact", Qt::CaseInsensitive) == 0)
        f = choix().impact;
    else if (nom.compare("arial", Qt::CaseInsensitive) == 0)
        f = choix().arial;
    QFont p(f.nom);
    if (taille > 0) p.setPointSize(taille);
    p.setBold(gras || f.gras);
    p.setItalic(italique);
    p.setUnderline(souligne);
    p.setStrikeOut(barre);
    return p;
}

}  // namespace

Famille choisir_famille(const QString& demandee, const QStringList& disponibles) {
    if (demandee.compare("impact", Qt::CaseInsensitive) == 0)
        // Impact is a heavy condensed face; this is the closest Debian has.
        return possede(disponibles, "Impact") ? Famille{"Impact"}
                                              : Famille{"Liberation Sans Narrow", true};
    if (demandee.compare("arial", Qt::CaseInsensitive) == 0)
        // The metric twin of Arial, named outright so the look does not
        // depend on each machine's fontconfig aliases.
        return possede(disponibles, "Arial") ? Famille{"Arial"} : Famille{"Liberation Sans"};
    return Famille{demandee};
}

void resoudre_polices() { choix(); }

QFont police(std::string_view description) {
    // A tick draws a number every 0.1 s: resolving its font once is enough.
    thread_local std::unordered_map<std::string, QFont> deja;
    auto it = deja.find(std::string(description));
    if (it == deja.end()) it = deja.emplace(std::string(description), construire(description)).first;
    return it->second;
}

}  // namespace ui
