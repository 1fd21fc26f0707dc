// SPDX-License-Identifier: GPL-3.0-or-later
#include "progres/analyse.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Builds one history row under a fixed name. The rate is hits over ten, so 20 hits give 2.0, and
// defaut is left as constructed: a test that wants a damaged row sets it afterwards.
PartieHistorique partie(long long numero, const std::string& moment, double score,
                        long long t = 0, long long r = 0, std::string chrono = {}) {
    PartieHistorique p;
    p.numero = numero;
    p.moment = moment;
    p.pseudo = "zoé";
    p.score = score;
    p.touchees = t;
    p.ratees = r;
    // Cast before the division: with whole numbers 3 hits would give 0 instead of 0.3.
    p.hps = static_cast<double>(t) / 10;
    p.chronologie = std::move(chrono);
    return p;
}

// RFC 4180 read back: fields of each CRLF-ended record, quotes undone.
std::vector<std::vector<std::string>> lire_csv(const std::string& s) {
    // Starts with one open record, so lignes.back() can be used from the first character on. Each
    // CRLF closes the current record and opens the next.
    std::vector<std::vector<std::string>> lignes(1);
    std::string champ;
    bool cite = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (cite) {
            // Inside quotes a doubled quote stands for one. This test must come before the
            // closing-quote test, and the extra ++i skips the second quote so that it doesn't end
            // the field.
            if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') {
                champ += '"';
                ++i;
            } else if (c == '"') {
                // The closing quote does not store the field: the comma or CRLF that follows does,
                // for quoted and bare fields alike.
                cite = false;
            } else {
                champ += c;
            }
        } else if (c == '"') {
            cite = true;
        } else if (c == ',') {
            lignes.back().push_back(champ);
            champ.clear();
        } else if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
            lignes.back().push_back(champ);
            champ.clear();
            lignes.emplace_back();
            ++i;
        } else {
            // A line feed inside quotes is taken by the branch above, so one that gets here ends a
            // line without its CR. It is reported, then kept as text so that the reading goes on.
            EXPECT_NE(c, '\n') << "fin de ligne sans CR hors guillemets";
            champ += c;
        }
    }
    // After a final CRLF the last record is open but empty, with no field under way. Anything left
    // over means the text stopped in the middle of a line.
    EXPECT_TRUE(lignes.back().empty() && champ.empty()) << "dernière ligne sans CRLF";
    lignes.pop_back();
    return lignes;
}

} // namespace

TEST(Progression, MeilleurMoyenneEtMeilleurDuJour) {
    std::vector<PartieHistorique> v;
    // Twelve rounds over two days, scores 1..12 with one dip.
    for (int i = 1; i <= 12; ++i) {
        const std::string jour = i <= 6 ? "2026-12-18" : "2026-12-19";
        const double score = i == 8 ? -0.5 : i;
        // The hour uses i % 10, so rounds 10 to 12 fall at 10:00 to 12:00, earlier in the day than
        // rounds 7 to 9 at 17:00 to 19:00. The points are still expected in the order of the rows,
        // as points[7] shows below.
        v.push_back(partie(i, jour + "T1" + std::to_string(i % 10) + ":00:00.000Z", score));
    }
    // A row edited by hand, and one with a moment that is not one.
    auto abime = partie(13, "2026-12-19T12:00:00.000Z", 99);
    // Any score of 99 that got through would become the best, so the checks below also prove that
    // both bad rows stay out of the figures.
    abime.defaut = "Score n'est pas un nombre";
    v.push_back(abime);
    v.push_back(partie(14, "hier", 99));
    const Progression p = progression(v);
    ASSERT_EQ(p.points.size(), 12u);
    EXPECT_EQ(p.meilleur, 12);
    // Rounds 1 and 2 fall out of the last ten. The rest add up to 66.5, a mean of 6.65, with the
    // negative score counted as it is.
    EXPECT_DOUBLE_EQ(p.moyenne_dix, (3 + 4 + 5 + 6 + 7 - 0.5 + 9 + 10 + 11 + 12) / 10.0);
    EXPECT_EQ(p.points[7].score, -0.5);
    // The eighth round scored -0.5, so the best so far stays at the 7 of the round before.
    EXPECT_EQ(p.points[7].meilleur_jusque_la, 7);
    ASSERT_EQ(p.meilleur_du_jour.size(), 2u);
    EXPECT_EQ(p.meilleur_du_jour[0].second, 6);
    EXPECT_EQ(p.meilleur_du_jour[1].second, 12);
    // The days are keyed in milliseconds: one day is 24 x 3600 x 1000.
    EXPECT_EQ(p.meilleur_du_jour[1].first - p.meilleur_du_jour[0].first, 86'400'000);
    ASSERT_EQ(p.defauts.size(), 2u);
    EXPECT_EQ(p.defauts[0], "partie 13 : Score n'est pas un nombre");
    EXPECT_EQ(p.defauts[1], "partie 14 : moment illisible : hier");
    // Fewer than ten rounds: the mean of all; none: nothing shown.
    EXPECT_DOUBLE_EQ(progression({v[0], v[1]}).moyenne_dix, 1.5);
    EXPECT_TRUE(progression({}).points.empty());
}

TEST(Progression, MilleParties) {
    // A name with thousands of rounds: each kept, the best-so-far line never
    // going down.
    std::vector<PartieHistorique> v;
    // 37 and 101 share no factor, so each run of 101 rounds goes once through every score from 0
    // to 100, up and down: 0, 37, 74, 10... All rounds have the same moment, which must not merge
    // them.
    for (int i = 0; i < 5000; ++i)
        v.push_back(partie(i + 1, "2026-12-19T10:00:00.000Z", (i * 37) % 101));
    const Progression p = progression(v);
    ASSERT_EQ(p.points.size(), 5000u);
    for (std::size_t i = 1; i < p.points.size(); ++i)
        ASSERT_GE(p.points[i].meilleur_jusque_la, p.points[i - 1].meilleur_jusque_la);
    EXPECT_EQ(p.meilleur, 100);
}

TEST(Detail, TempsParCibleSecondesEtEcarts) {
    // A "c" line gives a time and two opposite corners of the target, an "r" or "t" line a time
    // and the point pressed. Each hit is followed by the next target at the same time.
    const std::string chrono =
        "c 0 100 100 200 200\n"
        "r 300 10 10\n"        // a miss, (-140, -140) from the target's centre
        "t 400 160 140\n"      // hit 400 ms after the target, (+10, -10)
        "c 400 500 500 600 600\n"
        "t 1650 550 550\n"     // 1250 ms, in the second second
        "c 1650 0 0 100 100\n"
        "t 10050 50 50\n"      // after 10 s: counted in the last second
        "c 10050 0 0 100 100\n";
    // The 3 hits and 1 miss given to the row must agree with the presses in the chronology, or the
    // detail is refused.
    const DetailPartie d = detail(partie(1, "2026-12-19T10:00:00.000Z", 0, 3, 1, chrono));
    EXPECT_EQ(d.defaut, "");
    // Each time runs from the target's appearance to its hit: 400 - 0, 1650 - 400 and 10050 -
    // 1650. The miss at 300 neither ends nor restarts the first one.
    EXPECT_EQ(d.temps_par_cible, (std::vector<long long>{400, 1250, 8400}));
    // Ten slots of one second. 10050 ms would fall in an eleventh, so it goes into the tenth.
    EXPECT_EQ(d.touches_par_seconde, (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 1}));
    // One offset for each press, misses included, in the order of the presses.
    ASSERT_EQ(d.ecarts.size(), 4u);
    EXPECT_EQ(d.ecarts[0].dx, -140);
    EXPECT_FALSE(d.ecarts[0].touche);
    EXPECT_EQ(d.ecarts[1].dx, 10);
    EXPECT_EQ(d.ecarts[1].dy, -10);
    EXPECT_TRUE(d.ecarts[1].touche);
}

TEST(Detail, ChronologiesSansDetail) {
    struct Cas {
        const char* chrono;
        long long t, r;
        const char* debut;
    };
    // The counts beside each chronology are those the row claims. The third text stops before the
    // press's second coordinate, the fourth goes back in time from 40 to 30, and the last holds
    // two misses where the row says one.
    const Cas cas[] = {
        {"", 0, 0, "partie sans chronologie"},
        {"c 0 0 0 100 100\n", 0, 0, ""},                    // a round with no press
        {"c 0 0 0 100 100\nt 40 5", 1, 0, "chronologie abîmée, ligne 2 : coupée"},
        {"c 0 0 0 100 100\nr 40 500 500\nr 30 500 500\n", 0, 2, "chronologie abîmée, ligne 3"},
        {"c 0 0 0 100 100\nr 40 500 500\nr 50 500 500\n", 0, 1, "chronologie en désaccord"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.chrono);
        const DetailPartie d = detail(partie(1, "2026-12-19T10:00:00.000Z", 0, c.t, c.r, c.chrono));
        EXPECT_EQ(d.defaut.substr(0, std::string(c.debut).size()), c.debut) << d.defaut;
        if (*c.debut) {
            EXPECT_TRUE(d.ecarts.empty());
        }
    }
}

TEST(Csv, PartiesRelues) {
    std::vector<PartieHistorique> v = {partie(1, "2026-12-19T10:00:00.000Z", 36.54, 20, 3),
                                       partie(2, "2026-12-19T10:01:00.000Z", -0.0, 0, 5)};
    v[1].record = true;
    v.push_back(partie(3, "2026-12-19T10:02:00.000Z", 0.9, 3, 0));
    // The leading "=" would make a spreadsheet take the name for a formula, while the comma,
    // quotes and line break can only survive in a quoted field.
    v[2].pseudo = "=cmd|\"a, b\"\nc";
    const std::string s = csv_parties(v);
    // The UTF-8 byte order mark. It is cut off before reading back, or it would stick to the first
    // heading.
    ASSERT_EQ(s.substr(0, 3), "\xEF\xBB\xBF");
    const auto l = lire_csv(s.substr(3));
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0], (std::vector<std::string>{"Numero", "Moment", "Pseudo", "CiblesTouchées",
                                              "ClicsRatés", "CiblesParSec", "Score", "Record"}));
    EXPECT_EQ(l[1], (std::vector<std::string>{"1", "2026-12-19T10:00:00.000Z", "zoé", "20", "3",
                                              "2.0", "36.54", "0"}));
    // The sign of a negative zero must reach the file, as text.
    EXPECT_EQ(l[2][6], "-0.0");
    EXPECT_EQ(l[2][7], "1");
    // Whole, quotes and line break kept, and no formula.
    EXPECT_EQ(l[3][2], "'=cmd|\"a, b\"\nc");
    // Compared as a number, exactly: the text written must read back as the same double.
    EXPECT_EQ(std::stod(l[3][6]), 0.9);
}

TEST(Csv, AppuisRelus) {
    const std::string chrono = "c 0 100 100 200 200\nr 300 10 10\nt 400 160 140\nc 400 500 500 600 600\n";
    const auto l = lire_csv(csv_appuis(partie(1, "2026-12-19T10:00:00.000Z", 0, 1, 1, chrono)).substr(3));
    // The heading and two presses. Targets get no line of their own, so the last one, never
    // pressed, leaves no trace.
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0][0], "Moment_ms");
    // After the time, the verdict and the point come the four corners of the target then on
    // screen, and last the offset from its centre: 10 - 150 = -140.
    EXPECT_EQ(l[1], (std::vector<std::string>{"300", "raté", "10", "10", "100", "100", "200", "200",
                                              "-140", "-140"}));
    EXPECT_EQ(l[2], (std::vector<std::string>{"400", "touché", "160", "140", "100", "100", "200",
                                              "200", "10", "-10"}));
}
