// The pure parts of player selection: the new-name rule against a table of
// names, and the diagnostic print of the stored names.
#include "selection/regle_pseudo.h"
#include "selection/texte_noms.h"

#include <gtest/gtest.h>

namespace {

struct Cas {
    const char* nom;  // UTF-8
    bool accepte;
};

// The verdicts were computed once with Python 3.11 (Unicode 14), whose
// str.upper() is the same full, locale-independent mapping, by
//   ok = 1 <= len(t) <= 15 and all(c.upper() != c for c in t)
// (len counts code points), then written down here.
const Cas table[] = {
    {"émile", true},
    {"straße", true},                          // ß upper-cases to SS
    {"ÿ", true},                               // its capital Ÿ lies far away in Unicode
    {"œuvre", true},
    {"αβγδεζηθ", true},                        // Greek small letters
    {"ςωμα", true},                            // final sigma has a capital too
    {"привет", true},                          // Cyrillic small letters
    {"ёжик", true},
    {"ŉ", true},                               // maps to two characters, ʼN
    {"\U00010428\U00010428\U00010428", true},  // Deseret small letters, outside the BMP
    {"Emile", false},
    {"bob2", false},
    {"jean paul", false},
    {"jean-paul", false},
    {"l'ami", false},
    {"_x", false},
    {"É", false},
    {"Ω", false},
    {"ĸ", false},                              // lower case with no capital
    {"e\u0301", false},                        // e + combining acute: the accent has no capital
    {"12345", false},
    {"\U0001F600", false},                     // an emoji
    {"a\U0001F600", false},
    {"日本", false},                           // a script without case
    {"abcdefghijklmno", true},                 // 15 letters
    {"abcdefghijklmnop", false},               // 16 letters
    {"ééééééééééééééé", true},                 // 15 letters of two UTF-8 bytes each
    {"éééééééééééééééé", false},
    {"ßßßßßßßßßßßßßßß", true},                 // 15 letters whose capitals make 30
    // 15 code points but 30 UTF-16 units: the limit counts code points.
    {"\U00010428\U00010428\U00010428\U00010428\U00010428\U00010428\U00010428\U00010428"
     "\U00010428\U00010428\U00010428\U00010428\U00010428\U00010428\U00010428",
     true},
    {"", false},                               // the empty entry: refused by our choice
};

}  // namespace

TEST(RegleNouveauNom, TableDeNoms) {
    for (const Cas& c : table)
        EXPECT_EQ(pseudo_conforme(QString::fromUtf8(c.nom)), c.accepte) << c.nom;
}

TEST(DiagnosticNoms, UneLigneEnTuples) {
    EXPECT_EQ(texte_diag_noms({}), "[]");
    EXPECT_EQ(texte_diag_noms({"bob", "émile", "l'ami", "a\\b\nc"}),
              "[('bob',), ('émile',), ('l\\'ami',), ('a\\\\b\\nc',)]");
}
