// SPDX-License-Identifier: GPL-3.0-or-later
#include "progres/source.h"

#include "store/classement.h"

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace {

// Supplies a player's rounds through one interface, from either the local history file or the
// shared server. source_selon picks the class from the connection string, which reglage_classement
// looks up in the environment and then in two settings files. Constructing a source opens nothing;
// the reading methods defined here call their class's ouvrir() first, which opens once and keeps
// the result.
class SourceFichier final : public SourceProgres {
public:
    explicit SourceFichier(std::string chemin) : chemin_(std::move(chemin)) { nom = chemin_; }

    std::vector<std::string> noms() override {
        std::vector<std::string> n;
        if (!ouvrir()) return n;
        fichier_->noms([&](std::string_view s) { n.emplace_back(s); });
        return n;
    }
    std::vector<PartieHistorique> parties(const std::string& pseudo) override {
        std::vector<PartieHistorique> p;
        if (!ouvrir()) return p;
        fichier_->parties(pseudo, [&](const PartieHistorique& h) { p.push_back(h); }, false);
        return p;
    }
    std::string chronologie(const PartieHistorique& p) override {
        if (!ouvrir()) return {};
        return fichier_->chronologie(p.numero);
    }

private:
    // No file yet (no round finished since the game keeps a history): no
    // rounds, and nothing is created.
    bool ouvrir() {
        // Until the file exists each reading looks for it again, so a history created while the
        // window is open is picked up. If opening throws, `fichier_` stays null and the next
        // reading retries.
        if (fichier_) return true;
        struct stat st;
        if (stat(chemin_.c_str(), &st) != 0) return false;
        fichier_ = std::make_unique<HistoriqueFichier>(chemin_, true);
        return true;
    }
    std::string chemin_;
    std::unique_ptr<HistoriqueFichier> fichier_;
};

class SourceServeur final : public SourceProgres {
public:
    explicit SourceServeur(std::string connexion) : connexion_(std::move(connexion)) {
        nom = "le classement partagé";
    }
    std::vector<std::string> noms() override {
        ouvrir();
        return curseur_.requete_liste_noms();
    }
    std::vector<PartieHistorique> parties(const std::string& pseudo) override {
        ouvrir();
        std::vector<PartieHistorique> p;
        curseur_.parties(pseudo, [&](const PartieHistorique& h) { p.push_back(h); });
        return p;
    }

private:
    void ouvrir() {
        if (ouvert_) return;
        base_.ouvrir_serveur_en_lecture(connexion_);
        // Set only after the opening returns, so one that throws is tried again at the next
        // reading.
        ouvert_ = true;
    }
    std::string connexion_;
    Classement base_;
    // Built on `base_`, so it must stay declared after it: members are built in this order and
    // destroyed in reverse.
    Curseur curseur_{base_};
    bool ouvert_ = false;
};

// `trouve` tells whether the file opened, not whether a line was found: a file of comments alone
// gives an empty string with `trouve` true. The line is returned whole, leading spaces included.
std::string premiere_ligne(const std::string& chemin, bool& trouve) {
    std::ifstream f(chemin);
    trouve = static_cast<bool>(f);
    std::string ligne;
    while (f && std::getline(f, ligne)) {
        const auto debut = ligne.find_first_not_of(" \t\r\v\f");
        if (debut == std::string::npos || ligne[debut] == '#') continue;
        return ligne;
    }
    return {};
}

} // namespace

std::string dossier_du_joueur() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/zentiro";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/share/zentiro";
}

std::string reglage_classement() {
    // A variable that is set but empty still decides: it returns an empty string and no settings
    // file is read.
    if (const char* r = std::getenv("ZENTIRO_CLASSEMENT")) return r;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const std::string perso = xdg && *xdg == '/' ? std::string(xdg) + "/zentiro/classement"
                                                 : std::string(home ? home : "/nonexistent") +
                                                       "/.config/zentiro/classement";
    // The first file that opens settles it, even without a usable line. A personal file holding
    // only comments therefore selects the local history despite a server named in /etc.
    for (const std::string& chemin : {perso, std::string("/etc/zentiro/classement")}) {
        bool trouve = false;
        const std::string l = premiere_ligne(chemin, trouve);
        if (trouve) return l;
    }
    return {};
}

std::unique_ptr<SourceProgres> source_selon(const std::string& connexion,
                                            const std::string& dossier) {
    if (!connexion.empty()) return std::make_unique<SourceServeur>(connexion);
    return std::make_unique<SourceFichier>(dossier + "/" + nom_fichier_historique);
}
