// SPDX-License-Identifier: GPL-3.0-or-later
#include "systeme/journal.h"

const char* texte(Issue i) { return i == Issue::touché ? "touché" : "raté"; }

std::string texte(Position p) {
    std::string s = "(";
    s += std::to_string(p.x);
    s += ", ";
    s += std::to_string(p.y);
    s += ')';
    return s;
}

void JournalClics::noter(Position p, Issue i) {
    // The size before insertion is the new entry's index; a known position keeps its own. Pressing
    // A, B, A stores 0 and 1, then rewrites entry 0.
    auto [it, nouveau] = index_.try_emplace(p, entrees_.size());
    if (nouveau)
        entrees_.emplace_back(p, i);
    else
        entrees_[it->second].second = i;
}

std::string JournalClics::texte() const {
    std::string s = "{";
    bool premier = true;
    for (const auto& [p, i] : entrees_) {
        if (!premier) s += ", ";
        premier = false;
        // Unqualified, the name would find the member texte(), which hides the free overloads.
        s += ::texte(p);
        s += ": ";
        s += ::texte(i);
    }
    return s + "}";
}
