// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The leaderboard's rows as the screen keeps them: every value packed in a
// few bytes, its text made only when its cell is drawn. A million players
// then cost about twenty bytes each, the name's own bytes included.
#include "store/classement.h"
#include "systeme/rappel.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TextesClassement {
public:
    static constexpr std::size_t colonnes = 5;

    TextesClassement() = default;
    explicit TextesClassement(const std::vector<LigneClassement>& lignes);

    // Appends a row, in the column order of the ranking query: Pseudo,
    // CiblesTouchées, ClicsRatés, CiblesParSec, Score.
    void ajouter(const LigneLue& ligne);
    void ajouter(const LigneClassement& ligne);
    // Gives back what was reserved ahead and not used.
    void terminer();

    std::size_t lignes() const { return lignes_; }
    // The bytes the rows take.
    std::size_t octets() const { return octets_.size(); }
    // Every row in order, each cell read back in place: with the accessors
    // of LigneLue, texts pointing into the packed bytes.
    class Ligne;
    void parcourir(Rappel<void(const Ligne&)> ligne) const;
    // A cell's value exactly as read, and its text form (texte()).
    Valeur valeur(std::size_t ligne, std::size_t colonne) const;
    std::string cellule(std::size_t ligne, std::size_t colonne) const;

private:
    template <class L>
    void ajouter_ligne(const L& ligne);
    // Each writes one cell at p and returns where it ends.
    static std::uint8_t* entier(std::uint8_t* p, long long n);
    static std::uint8_t* reel(std::uint8_t* p, double x);
    static std::uint8_t* texte(std::uint8_t* p, std::string_view s);
    // Where the cell's bytes begin.
    const std::uint8_t* debut(std::size_t ligne, std::size_t colonne) const;
    static const std::uint8_t* lire(const std::uint8_t* p, Ligne& l, int c);

    // The packed bytes, grown with realloc rather than kept in a vector.
    // Once large, the block is a mapping of its own that realloc extends or
    // cuts in place, so the rows are never copied into a block twice their
    // size and back: memory a process touches for the first time is what a
    // large leaderboard costs most at start, far more than the copying.
    class Octets {
    public:
        Octets() = default;
        Octets(const Octets& autre);
        Octets(Octets&& autre) noexcept;
        Octets& operator=(Octets autre) noexcept;
        ~Octets();
        std::uint8_t* data() { return p_; }
        const std::uint8_t* data() const { return p_; }
        std::size_t size() const { return taille_; }
        // Room for n bytes in all; the bytes past the old size are not set.
        void agrandir(std::size_t n);
        void couper(std::size_t n) { taille_ = n; }
        // Gives back the room past the size.
        void ajuster();

    private:
        std::uint8_t* p_ = nullptr;
        std::size_t taille_ = 0, capacite_ = 0;
    };
    Octets octets_;
    // Where every 32nd row begins; the rows in between are found
    // by stepping over cells, each of which says its own length.
    std::vector<std::size_t> reperes_;
    std::size_t lignes_ = 0;
};

class TextesClassement::Ligne {
public:
    LigneLue::Genre genre(int col) const { return genres_[col]; }
    long long entier(int col) const { return nombres_[col].entier; }
    double reel(int col) const { return nombres_[col].reel; }
    std::string_view texte(int col) const { return textes_[col]; }

private:
    friend class TextesClassement;
    LigneLue::Genre genres_[colonnes] = {};
    union Nombre {
        long long entier;
        double reel;
    } nombres_[colonnes] = {};
    std::string_view textes_[colonnes];
};

// The rows on one line, written as a sequence of tuples:
// [('Alice', 20, 0, 2.0, 40.0), ('Bob', 13, 4, 1.3, 14.3)]
// Texts are quoted, with quotes, backslashes and line breaks escaped so the
// whole sequence stays on one line; an empty value shows as None. Each
// value comes back from the packed rows exactly as it was read, so the line
// is the one the fetched rows themselves would give.
std::string texte_diag(const TextesClassement& lignes);
// About the length of texte_diag()'s line for these rows, known without
// making it: the room it reserves, and what the line counts for while it
// waits to be made by the prints' writer.
std::size_t taille_diag(const TextesClassement& lignes);
