// SPDX-License-Identifier: GPL-3.0-or-later
#include "systeme/chronologie.h"

#include <gtest/gtest.h>

using namespace std::chrono;

TEST(Chronologie, MomentsDepuisLaPremiereCibleEtFormeTexte) {
    Chronologie c;
    const auto t0 = steady_clock::now();
    // A press before the first target is not a judged press.
    c.appui(t0 - milliseconds(5), 1, 1, false);
    c.cible(t0, 10, 20, 110, 120);
    c.appui(t0 + microseconds(250'900), 60, 70, true);
    c.cible(t0 + milliseconds(251), 1180, 620, 1280, 720);
    c.appui(t0 + milliseconds(900), 0, 0, false);
    const std::string texte = "c 0 10 20 110 120\nt 250 60 70\nc 251 1180 620 1280 720\nr 900 0 0\n";
    EXPECT_EQ(c.texte(), texte);
    // Read back, it gives the same events, which give the same text.
    const LectureChronologie l = lire_chronologie(texte);
    EXPECT_EQ(l.defaut, "");
    ASSERT_EQ(l.evenements.size(), 4u);
    EXPECT_EQ(Chronologie::depuis(l.evenements).texte(), texte);
    EXPECT_EQ(desaccord(l.evenements, 1, 1), "");
    EXPECT_NE(desaccord(l.evenements, 2, 1), "");
    EXPECT_NE(desaccord(l.evenements, 1, 0), "");
}

TEST(Chronologie, FormesAbimeesRefusees) {
    struct Cas {
        const char* texte;
        const char* defaut;  // the start of the reason; "" when it reads
    };
    const Cas cas[] = {
        {"", ""},
        {"c 0 1 2 101 102\n", ""},
        {"c 0 1 2 101 102", "ligne 1 : coupée"},
        {"c 0 1 2 101 102\nt 40 5", "ligne 2 : coupée"},
        {"c 0 1 2 101 102\nt 40 5\n", "ligne 2 : champ manquant"},
        {"c 0 1 2 101 102\nt 40 5 6 7\n", "ligne 2 : champ en trop"},
        {"c 0 1 2 101 102\nt 40 5 x\n", "ligne 2 : nombre illisible"},
        {"c 0 1 2 101 102\nq 40 5 6\n", "ligne 2 : genre inconnu"},
        {"c 0 1 2 101 102\nt 40 5 6\nr 39 5 6\n", "ligne 3 : moment antérieur"},
        {"t 0 5 6\n", "ligne 1 : ne commence pas"},
        {"c 7 1 2 101 102\n", "ligne 1 : ne commence pas"},
        {"c 0 1 2 101 102\n\n", "ligne 2 : illisible"},
        {"c 0 1 2 101 102\nt 40 99999999999 6\n", "ligne 2 : position hors"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        const LectureChronologie l = lire_chronologie(c.texte);
        EXPECT_EQ(l.defaut.substr(0, std::string(c.defaut).size()), c.defaut) << l.defaut;
        if (*c.defaut) {
            EXPECT_TRUE(l.evenements.empty());
        }
    }
}

TEST(Chronologie, PlusDAppuisQueDeClics) {
    // A form edited by hand that reads well but holds more presses than
    // the round's counts.
    const auto l = lire_chronologie("c 0 1 2 101 102\nr 10 500 500\nr 20 500 501\nr 30 500 502\n");
    ASSERT_EQ(l.defaut, "");
    EXPECT_EQ(desaccord(l.evenements, 0, 3), "");
    EXPECT_EQ(desaccord(l.evenements, 0, 2), "0 appuis touchés et 3 ratés pour 0 cibles touchées et 2 clics ratés");
    // A hit without the next target.
    const auto m = lire_chronologie("c 0 1 2 101 102\nt 10 50 50\n");
    EXPECT_EQ(desaccord(m.evenements, 1, 0), "1 cibles pour 1 touchées");
}
