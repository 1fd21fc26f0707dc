// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/couleurs.h"
#include "ui/polices.h"
#include "ui/widgets.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

// Checks the helpers that turn the screens' short descriptions into Qt objects: fonts, colours,
// buttons and panels. The first test feeds made-up family lists to the choice of a font, so its
// result does not depend on the machine; the second goes through the installed fonts and skips
// itself where they would change the answer. The tests share no state, but they query the font
// database and build widgets, so a QApplication must exist before they run.
TEST(Polices, ChoixDeLaFamille) {
    struct Cas {
        const char* demandee;
        QStringList disponibles;
        const char* famille;
        bool gras;
    };
    const QStringList debian = {"DejaVu Sans", "D050000L", "Liberation Sans",
                                "Liberation Sans Narrow", "Liberation Serif"};
    const Cas cas[] = {
        // The real fonts where the machine has them, whatever the case of
        // either name; the real Impact is never made bold.
        {"Impact", {"Arial", "Impact", "DejaVu Sans"}, "Impact", false},
        {"impact", {"IMPACT"}, "Impact", false},
        {"Arial", {"Impact", "Arial"}, "Arial", false},
        {"arial", {"Arial [Monotype]", "Arial [Ascender]"}, "Arial", false},
        // Stand-ins otherwise, also next to look-alike names.
        {"Impact", debian, "Liberation Sans Narrow", true},
        {"Arial", debian, "Liberation Sans", false},
        {"Impact", {"Impact Label", "Arialic Hollow"}, "Liberation Sans Narrow", true},
        {"Arial", {"Arial Narrow", "Arial Black"}, "Liberation Sans", false},
        {"Arial", {}, "Liberation Sans", false},
        // Any other family as written.
        {"DejaVu Sans", {}, "DejaVu Sans", false},
    };
    for (const Cas& k : cas) {
        // The name that comes back can be neither the one asked for nor the one listed: "impact"
        // with only "IMPACT" available must give "Impact".
        const ui::Famille f = ui::choisir_famille(k.demandee, k.disponibles);
        EXPECT_EQ(f.nom, k.famille) << k.demandee << " parmi " << k.disponibles.join(", ").toStdString();
        EXPECT_EQ(f.gras, k.gras) << k.demandee;
    }
}

TEST(Polices, DescriptionsDesEcransSurCetteMachine) {
    // Debian has neither Impact nor Arial (its "Impact" answer is a dingbat
    // font): the screens get the stand-ins, really resolved to them.
    const QStringList familles = QFontDatabase::families();
    if (familles.contains("Impact") || familles.contains("Arial"))
        GTEST_SKIP() << "cette machine a Impact ou Arial";
    struct Cas {
        const char* description;
        const char* famille;
        int taille;
        bool gras, italique, souligne;
    };
    const Cas cas[] = {
        {"Arial 50 bold underline", "Liberation Sans", 50, true, false, true},
        {"arial 20", "Liberation Sans", 20, false, false, false},
        {"Arial 35 italic", "Liberation Sans", 35, false, true, false},
        {"Impact 80 italic", "Liberation Sans Narrow", 80, true, true, false},
        {"Impact 13", "Liberation Sans Narrow", 13, true, false, false},
    };
    for (const Cas& k : cas) {
        const QFont f = ui::police(k.description);
        // The font itself only repeats the family requested; QFontInfo tells which one Qt matched
        // on this machine.
        EXPECT_EQ(QFontInfo(f).family(), k.famille) << k.description;
        EXPECT_EQ(f.pointSize(), k.taille) << k.description;
        EXPECT_EQ(f.bold(), k.gras) << k.description;
        EXPECT_EQ(f.italic(), k.italique) << k.description;
        EXPECT_EQ(f.underline(), k.souligne) << k.description;
    }
}

TEST(Couleurs, NomsX11EtHexadecimal) {
    // Qt's own SVG gray is 128 per channel, so 0xbe (190) shows that the X11 value wins.
    EXPECT_EQ(ui::couleur("gray"), QColor(0xbe, 0xbe, 0xbe));
    EXPECT_EQ(ui::couleur("white"), QColor(255, 255, 255));
    EXPECT_EQ(ui::couleur("black"), QColor(0, 0, 0));
    EXPECT_EQ(ui::couleur("red"), QColor(255, 0, 0));
    EXPECT_EQ(ui::couleur("#da1c1c"), QColor(0xda, 0x1c, 0x1c));
}

TEST(Widgets, BoutonEnCaracteresEtPanneauFixe) {
    QWidget parent;
    auto* large = ui::bouton(&parent, "Jouer", "Impact 40", 12, 1);
    auto* long_ = ui::bouton(&parent, "Quitter le jeu", "Impact 40", 12, 1);
    auto* naturel = ui::bouton(&parent, "Jouer", "Impact 40");
    // Width 12 is the same for every text and wider than "Jouer" needs.
    EXPECT_EQ(large->size(), long_->size());
    EXPECT_GT(large->width(), naturel->sizeHint().width());
    // The width is counted in digits of the button's own font: were a '0' 20 pixels wide, 12 would
    // need at least 240.
    EXPECT_GE(large->width(), 12 * QFontMetrics(large->font()).horizontalAdvance('0'));
    EXPECT_FALSE(large->isVisible());

    auto* p = ui::panneau(&parent, "gray");
    // Equal minimum and maximum leave a layout no room to resize the panel.
    EXPECT_EQ(p->minimumSize(), QSize(1280, 720));
    EXPECT_EQ(p->maximumSize(), QSize(1280, 720));
    EXPECT_EQ(p->palette().color(QPalette::Window), QColor(0xbe, 0xbe, 0xbe));
}
