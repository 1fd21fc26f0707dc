// SPDX-License-Identifier: GPL-3.0-or-later
#include "systeme/chronologie.h"

#include <charconv>

namespace {

// Records a round's targets and presses as milliseconds from its first target, turns them into
// text and back, and checks them against the round's counts. The first call to cible fixes the
// origin, so that event is at 0 ms, and appui drops a press that comes earlier. lire_chronologie
// demands the same shape of what texte wrote: a target at 0 first, then moments that never
// decrease. desaccord looks only at how many events of each kind there are, not at their order.
// Moments are cut to whole milliseconds, so 16.9 ms is kept as 16.
long long depuis_origine(std::chrono::steady_clock::time_point origine,
                         std::chrono::steady_clock::time_point quand) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(quand - origine).count();
}

} // namespace

void Chronologie::cible(horloge::time_point quand, int x1, int y1, int x2, int y2) {
    if (!origine_) origine_ = quand;
    evenements_.push_back({Evenement::cible, depuis_origine(*origine_, quand), x1, y1, x2, y2});
}

void Chronologie::appui(horloge::time_point quand, int x, int y, bool touche) {
    if (!origine_) return;
    evenements_.push_back({touche ? Evenement::touche : Evenement::rate,
                           depuis_origine(*origine_, quand), x, y, 0, 0});
}

std::string Chronologie::texte() const {
    std::string s;
    s.reserve(evenements_.size() * 20);
    for (const Evenement& e : evenements_) {
        s += static_cast<char>(e.genre);
        s += ' ';
        s += std::to_string(e.ms);
        s += ' ';
        s += std::to_string(e.x);
        s += ' ';
        s += std::to_string(e.y);
        // A press leaves x2 and y2 out; the reader expects three numbers after "t" or "r" and five
        // after "c".
        if (e.genre == Evenement::cible) {
            s += ' ';
            s += std::to_string(e.x2);
            s += ' ';
            s += std::to_string(e.y2);
        }
        s += '\n';
    }
    return s;
}

// The clock origin does not come back with the events, so appui on the result records nothing
// until cible sets a new one.
Chronologie Chronologie::depuis(std::vector<Evenement> evenements) {
    Chronologie c;
    c.evenements_ = std::move(evenements);
    return c;
}

LectureChronologie lire_chronologie(std::string_view texte) {
    LectureChronologie l;
    std::size_t debut = 0;
    int numero = 0;
    // Empties the events already read before giving the reason, so a caller never gets half a
    // round.
    auto defaut = [&](const std::string& pourquoi) {
        l.evenements.clear();
        l.defaut = "ligne " + std::to_string(numero) + " : " + pourquoi;
        return l;
    };
    while (debut < texte.size()) {
        std::size_t fin = texte.find('\n', debut);
        // The last line must end like the others: a form cut short in its
        // last number would otherwise read as a smaller number.
        if (fin == std::string_view::npos) {
            ++numero;
            return defaut("coupée (pas de fin de ligne)");
        }
        const std::string_view ligne = texte.substr(debut, fin - debut);
        debut = fin + 1;
        ++numero;
        if (ligne.size() < 2 || ligne[1] != ' ') return defaut("illisible");
        Evenement e;
        const char g = ligne[0];
        if (g != 'c' && g != 't' && g != 'r') return defaut("genre inconnu");
        e.genre = static_cast<Evenement::Genre>(g);
        // For "c 0 10 20 50 60" this holds 0, 10, 20, 50, 60: the moment, then the two corners.
        long long champs[5] = {};
        const int attendus = g == 'c' ? 5 : 3;
        const char* p = ligne.data() + 2;
        const char* const bout = ligne.data() + ligne.size();
        for (int i = 0; i < attendus; ++i) {
            if (i > 0) {
                if (p == bout || *p != ' ') return defaut("champ manquant");
                ++p;
            }
            // from_chars skips no blanks and takes no plus sign, so a doubled space is refused
            // here; a number too big for long long sets err.
            const auto [q, err] = std::from_chars(p, bout, champs[i]);
            if (err != std::errc() || q == p) return defaut("nombre illisible");
            p = q;
        }
        if (p != bout) return defaut("champ en trop");
        e.ms = champs[0];
        // Checked while still long long, so the casts to int below cannot change a value.
        for (int i = 1; i < attendus; ++i)
            if (champs[i] < -100000 || champs[i] > 100000) return defaut("position hors de l'écran");
        e.x = static_cast<int>(champs[1]);
        e.y = static_cast<int>(champs[2]);
        if (g == 'c') {
            e.x2 = static_cast<int>(champs[3]);
            e.y2 = static_cast<int>(champs[4]);
        }
        // Equal moments pass. Starting from 0 without going back also rules out negative moments.
        if (l.evenements.empty()) {
            if (g != 'c' || e.ms != 0) return defaut("ne commence pas par la première cible à 0 ms");
        } else if (e.ms < l.evenements.back().ms) {
            return defaut("moment antérieur à la ligne précédente");
        }
        l.evenements.push_back(e);
    }
    return l;
}

std::string desaccord(const std::vector<Evenement>& ev, long long touchees, long long ratees) {
    long long t = 0, r = 0, c = 0;
    for (const Evenement& e : ev) {
        if (e.genre == Evenement::touche) ++t;
        else if (e.genre == Evenement::rate) ++r;
        else ++c;
    }
    if (t != touchees || r != ratees)
        return std::to_string(t) + " appuis touchés et " + std::to_string(r) +
               " ratés pour " + std::to_string(touchees) + " cibles touchées et " +
               std::to_string(ratees) + " clics ratés";
    // With 12 hits there must be 13 targets. An empty list disagrees even with counts of zero,
    // since one target is still expected.
    if (c != t + 1)
        return std::to_string(c) + " cibles pour " + std::to_string(t) + " touchées";
    return {};
}
