// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/record.h"

#include "store/classement.h"
#include "systeme/fermeture.h"

#include <cmath>

namespace {

// The stored score as a number. Whole-valued reals may come back from
// SQLite as integers; anything else (text or NULL put there by another
// program, or every score of a file whose Score column turns values into
// text) is not a score this step can compare.
std::optional<double> nombre(const Valeur& v) {
    if (const auto* x = std::get_if<double>(&v))
        return *x;
    if (const auto* n = std::get_if<long long>(&v))
        return static_cast<double>(*n);
    return std::nullopt;
}

} // namespace

bool etape_record(Curseur& c, const std::string& pseudo, long long hit, long long miss,
                  double hps, double score, std::string_view chronologie) {
    // The server checks the round and applies the rule itself, in one call.
    if (const auto fait = c.record_en_un_appel(pseudo, hit, miss, hps, score, chronologie))
        return *fait;
    bool record = false;
    c.transaction([&](Curseur::Transaction& t) {
        const auto stocke = t.requete_score(pseudo);
        // The window may have closed while this step waited for the store:
        // the game is ending and writes nothing more.
        if (systeme::ferme())
            return;
        if (!stocke) {
            if (t.insertion_record(pseudo, hit, miss, hps, score) != 1)
                t.echec("aucune ligne écrite pour " + repr(Valeur(pseudo)));
            return;
        }
        const auto ancien = nombre(*stocke);
        if (!ancien)
            t.echec("le Score de " + repr(Valeur(pseudo)) + " n'est pas un nombre : " +
                    repr(*stocke));
        // NaN beats nothing and loses to nothing: the name would never
        // record again, without a word.
        if (!std::isfinite(*ancien))
            t.echec("le Score de " + repr(Valeur(pseudo)) + " n'est pas un nombre fini : " +
                    repr(*stocke));
        // Strictly greater: an equal score keeps the earlier round's figures.
        // -0.0 and 0.0 compare equal, -0.0 beats -0.1.
        if (*ancien < score) {
            // Something of another program's (a trigger) may keep the row
            // from changing: then there is no record to announce.
            if (t.mise_a_jour_record(hit, miss, hps, score, pseudo) != 1)
                t.echec("la ligne de " + repr(Valeur(pseudo)) + " n'a pas été mise à jour");
            record = true;
        }
    });
    return record;
}
