// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fonts written as the screen tables write them: "Arial 50 bold underline",
// "Impact 40", "arial 20". Parsed here and nowhere else.
#include <QFont>
#include <QString>
#include <QStringList>
#include <string_view>

namespace ui {

// Family words, then the size in points, then any of bold, italic,
// underline, overstrike. "Impact" and "Arial" are the real fonts where the
// machine has them, and stand-ins that Debian ships where it does not.
QFont police(std::string_view description);

// The family a screen table names, as it will be asked of the toolkit.
struct Famille {
    QString nom;
    // The stand-in for Impact is a plain face: bold brings it near Impact's
    // weight. The real Impact has one weight and is never made bolder.
    bool gras = false;
};

// The choice itself, from the families the machine has: Impact, else
// Liberation Sans Narrow in bold; Arial, else Liberation Sans; any other
// family as written. Names compare without regard to case, and a family
// that several foundries provide may be listed as "Arial [Monotype]".
Famille choisir_famille(const QString& demandee, const QStringList& disponibles);

// Looks once at the machine's fonts and fixes what Impact and Arial
// become. Start-up calls it before the first screen; police() calls it too,
// so that it is done on first use wherever that is.
void resoudre_polices();

}  // namespace ui
