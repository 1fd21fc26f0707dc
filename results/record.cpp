#include "results/record.h"

#include "store/classement.h"

namespace {

// The stored score as a number. Whole-valued reals may come back from
// SQLite as integers; anything else (text put there by hand) is not a
// score this step can compare, and is left alone.
std::optional<double> nombre(const Valeur& v) {
    if (const auto* x = std::get_if<double>(&v))
        return *x;
    if (const auto* n = std::get_if<long long>(&v))
        return static_cast<double>(*n);
    return std::nullopt;
}

} // namespace

bool etape_record(Curseur& c, const std::string& pseudo, long long hit, long long miss,
                  double hps, double score) {
    // Only the timer thread writes a name's row, so nothing can slip in
    // between this read and the write that follows.
    const auto stocke = c.requete_score(pseudo);
    if (!stocke) {
        c.insertion_record(pseudo, hit, miss, hps, score);
        return false;
    }
    const auto ancien = nombre(*stocke);
    // Strictly greater: an equal score keeps the earlier round's figures.
    // -0.0 and 0.0 compare equal, -0.0 beats -0.1.
    if (ancien && *ancien < score) {
        c.mise_a_jour_record(hit, miss, hps, score, pseudo);
        return true;
    }
    return false;
}
