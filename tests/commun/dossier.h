// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh folder under /tmp for one test, removed with everything in it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

// Ties a directory's life to an object, whose operator/ builds string paths that contenu and
// ecrire can take to read and write whole files.
class DossierTemporaire {
public:
    DossierTemporaire() {
        std::string modele = (std::filesystem::temp_directory_path() / "zentiro-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so modele holds the real name only after this
        // call.
        if (!mkdtemp(modele.data()))
            throw std::runtime_error("mkdtemp");
        chemin_ = modele;
    }
    ~DossierTemporaire() {
        std::error_code e;
        // Passing e keeps a failed removal from throwing out of the destructor, which would end
        // the program.
        std::filesystem::remove_all(chemin_, e);
    }
    DossierTemporaire(const DossierTemporaire&) = delete;
    DossierTemporaire& operator=(const DossierTemporaire&) = delete;

    const std::filesystem::path& chemin() const { return chemin_; }
    std::string operator/(const std::string& nom) const { return (chemin_ / nom).string(); }

private:
    std::filesystem::path chemin_;
};

inline std::string contenu(const std::string& fichier) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream f(fichier, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline void ecrire(const std::string& fichier, const std::string& octets) {
    std::ofstream f(fichier, std::ios::binary);
    f << octets;
}
