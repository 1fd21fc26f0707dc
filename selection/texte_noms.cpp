#include "selection/texte_noms.h"

std::string texte_diag_noms(const std::vector<std::string>& noms) {
    std::string sortie = "[";
    for (const std::string& nom : noms) {
        if (sortie.size() > 1) sortie += ", ";
        sortie += "('";
        for (const char c : nom) {
            switch (c) {
            case '\'': sortie += "\\'"; break;
            case '\\': sortie += "\\\\"; break;
            case '\n': sortie += "\\n"; break;
            case '\r': sortie += "\\r"; break;
            case '\t': sortie += "\\t"; break;
            default: sortie += c;
            }
        }
        sortie += "',)";
    }
    sortie += ']';
    return sortie;
}
