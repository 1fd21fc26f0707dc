// SPDX-License-Identifier: GPL-3.0-or-later
#include "progres/analyse.h"

#include "store/valeur.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

// Turns a name's stored rounds into the figures and the CSV text the progress window uses.
// progression() checks each row, reading its moment with moment_en_ms(), and builds the running
// best, the daily bests and the recent mean from the rows that pass; it counts on rows that come
// in time order. detail() and csv_appuis() both walk one round's decoded events and hold each
// press against the latest target event before it. Nothing is kept between calls, and
// progression() and detail() hand a problem back as text instead of throwing it.
long long moment_en_ms(const std::string& m) {
    int an, mois, jour, h, mn, s, ms;
    char z = 0;
    // The length is tested apart because the widths in the scan are only maxima: "2026-1-9T..."
    // would pass it with fewer digits.
    if (m.size() != 24 ||
        std::sscanf(m.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%c", &an, &mois, &jour, &h, &mn, &s,
                    &ms, &z) != 8 ||
        z != 'Z' || mois < 1 || mois > 12 || jour < 1 || jour > 31 || h > 23 || mn > 59 || s > 60)
        return -1;
    std::tm tm{};
    tm.tm_year = an - 1900;
    tm.tm_mon = mois - 1;
    tm.tm_mday = jour;
    tm.tm_hour = h;
    tm.tm_min = mn;
    tm.tm_sec = s;
    // timegm takes the fields as UTC and carries what overflows, so 31 February lands in early
    // March and second 60 at the start of the next minute.
    return static_cast<long long>(timegm(&tm)) * 1000 + ms;
}

Progression progression(const std::vector<PartieHistorique>& parties) {
    Progression pr;
    pr.points.reserve(parties.size());
    constexpr long long jour_ms = 86'400'000;
    for (const PartieHistorique& p : parties) {
        std::string defaut = p.defaut;
        const long long quand = moment_en_ms(p.moment);
        // The first reason found is the one reported, as each test runs only while defaut is
        // empty. The test below zero also sets aside real moments before 1970.
        if (defaut.empty() && quand < 0) defaut = "moment illisible : " + p.moment;
        if (defaut.empty() && (!std::isfinite(p.score) || !std::isfinite(p.hps)))
            defaut = "score ou cibles par seconde non fini";
        if (defaut.empty() && (p.touchees < 0 || p.ratees < 0)) defaut = "compte négatif";
        if (!defaut.empty()) {
            pr.defauts.push_back("partie " + std::to_string(p.numero) + " : " + defaut);
            continue;
        }
        Progression::Point pt;
        pt.numero = p.numero;
        pt.quand_ms = quand;
        pt.score = p.score;
        pt.hps = p.hps;
        pt.ratees = p.ratees;
        pt.meilleur_jusque_la =
            pr.points.empty() ? p.score : std::max(pr.points.back().meilleur_jusque_la, p.score);
        // Rounds down to midnight UTC: 90 000 000 ms has a remainder of 3 600 000 and gives 86 400
        // 000. Only the last day entry is compared, so rows out of order would open the same day
        // twice.
        const long long jour = quand - ((quand % jour_ms) + jour_ms) % jour_ms;
        if (pr.meilleur_du_jour.empty() || pr.meilleur_du_jour.back().first != jour)
            pr.meilleur_du_jour.emplace_back(jour, p.score);
        else
            pr.meilleur_du_jour.back().second = std::max(pr.meilleur_du_jour.back().second, p.score);
        pr.points.push_back(pt);
    }
    if (!pr.points.empty()) {
        pr.meilleur = pr.points.back().meilleur_jusque_la;
        // With 3 points the mean starts at index 0 and divides by 3; with 25 it starts at index 15
        // and divides by 10.
        const std::size_t n = std::min<std::size_t>(10, pr.points.size());
        double somme = 0;
        for (std::size_t i = pr.points.size() - n; i < pr.points.size(); ++i)
            somme += pr.points[i].score;
        pr.moyenne_dix = somme / static_cast<double>(n);
    }
    return pr;
}

DetailPartie detail(const PartieHistorique& p) {
    DetailPartie d;
    // Set before the early returns, so the ten slots exist even when defaut is filled.
    d.touches_par_seconde.assign(10, 0);
    if (p.chronologie.empty()) {
        d.defaut = "partie sans chronologie";
        return d;
    }
    const LectureChronologie l = lire_chronologie(p.chronologie);
    if (!l.defaut.empty()) {
        d.defaut = "chronologie abîmée, " + l.defaut;
        return d;
    }
    if (const std::string e = desaccord(l.evenements, p.touchees, p.ratees); !e.empty()) {
        d.defaut = "chronologie en désaccord avec la partie : " + e;
        return d;
    }
    const Evenement* cible = nullptr;
    for (const Evenement& e : l.evenements) {
        if (e.genre == Evenement::cible) {
            cible = &e;
            continue;
        }
        const bool touche = e.genre == Evenement::touche;
        // Whole-number centre: edges 10 and 21 give 15, and a press at 12 an offset of -3.
        // csv_appuis() must round the same way for its offsets to match the chart's.
        const int cx = (cible->x + cible->x2) / 2, cy = (cible->y + cible->y2) / 2;
        d.ecarts.push_back({e.x - cx, e.y - cy, touche});
        if (touche) {
            d.temps_par_cible.push_back(e.ms - cible->ms);
            // A hit at 3 400 ms goes to slot 3; one at 10 030 ms would be slot 10, past the end,
            // and is held to 9.
            d.touches_par_seconde[std::min<long long>(9, e.ms / 1000)]++;
        }
    }
    return d;
}

namespace {

void champ(std::string& s, const std::string& v) {
    if (v.find_first_of(",\"\r\n") == std::string::npos) {
        s += v;
        return;
    }
    s += '"';
    for (char c : v) {
        // An inner quote is doubled: a"b is written "a""b".
        if (c == '"') s += '"';
        s += c;
    }
    s += '"';
}

// A name a spreadsheet would take for a formula keeps its letters but does
// not run.
std::string nom_sur(const std::string& nom) {
    if (!nom.empty() && (nom[0] == '=' || nom[0] == '+' || nom[0] == '-' || nom[0] == '@'))
        return "'" + nom;
    return nom;
}

constexpr char bom[] = "\xEF\xBB\xBF";

} // namespace

std::string csv_parties(const std::vector<PartieHistorique>& parties) {
    std::string s = bom;
    s += "Numero,Moment,Pseudo,CiblesTouchées,ClicsRatés,CiblesParSec,Score,Record\r\n";
    for (const PartieHistorique& p : parties) {
        s += std::to_string(p.numero);
        s += ',';
        champ(s, p.moment);
        s += ',';
        // The apostrophe goes in before the quoting, so it ends up inside the quotes when the name
        // also holds a comma.
        champ(s, nom_sur(p.pseudo));
        s += ',' + std::to_string(p.touchees) + ',' + std::to_string(p.ratees) + ',';
        s += texte_reel(p.hps);
        s += ',';
        s += texte_reel(p.score);
        s += p.record ? ",1\r\n" : ",0\r\n";
    }
    return s;
}

std::string csv_appuis(const PartieHistorique& p) {
    std::string s = bom;
    s += "Moment_ms,Issue,X,Y,Cible_X1,Cible_Y1,Cible_X2,Cible_Y2,Ecart_X,Ecart_Y\r\n";
    // l.defaut is not looked at here: the window offers this export only once detail() has
    // accepted the same timing.
    const LectureChronologie l = lire_chronologie(p.chronologie);
    const Evenement* cible = nullptr;
    for (const Evenement& e : l.evenements) {
        if (e.genre == Evenement::cible) {
            cible = &e;
            continue;
        }
        const int cx = (cible->x + cible->x2) / 2, cy = (cible->y + cible->y2) / 2;
        s += std::to_string(e.ms) + (e.genre == Evenement::touche ? ",touché," : ",raté,") +
             std::to_string(e.x) + ',' + std::to_string(e.y) + ',' + std::to_string(cible->x) +
             ',' + std::to_string(cible->y) + ',' + std::to_string(cible->x2) + ',' +
             std::to_string(cible->y2) + ',' + std::to_string(e.x - cx) + ',' +
             std::to_string(e.y - cy) + "\r\n";
    }
    return s;
}
