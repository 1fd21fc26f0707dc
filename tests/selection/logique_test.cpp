// SPDX-License-Identifier: GPL-3.0-or-later
// Player selection apart from its buttons: the new-name rule against a table
// of names, the diagnostic print of the stored names, and the list of stored
// names as it is filled and drawn.
#include "commun/capture.h"
#include "commun/environnement.h"
#include "commun/texte_coupe.h"
#include "selection/menu.h"
#include "selection/modele_noms.h"
#include "selection/regle_pseudo.h"
#include "selection/texte_noms.h"

#include <QListView>
#include <algorithm>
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

namespace {

class ListeDesNoms : public essai::EnvJeu {};

}  // namespace

TEST_F(ListeDesNoms, NomEntierCoupeParLeBord) {
    // A legal name wider than the list: shown as stored, the list's edge
    // cutting it as a list box does, never shortened with "…".
    cursor.insertion_record("mmmmmmmmmmmmmmm", 20, 0, 2.0, 40.0);
    auto m = ouvrir_selection();
    essai::laisser_tourner(std::chrono::milliseconds(50));
    QListView* liste = m->LB1;
    EXPECT_EQ(liste->textElideMode(), Qt::ElideNone);
    const QModelIndex nom = liste->model()->index(0, 0);
    EXPECT_EQ(nom.data().toString(), "mmmmmmmmmmmmmmm");
    const int marge = essai::marge_droite_du_texte(liste, nom);
    const int points = QFontMetrics(liste->font()).horizontalAdvance(QChar(0x2026));
    EXPECT_GE(marge, 0);
    EXPECT_LT(marge, points / 2) << "le nom s'arrête avant le bord de la liste";
}

TEST_F(ListeDesNoms, NomsDuClassementTelsQuelsEtDansLOrdre) {
    const std::vector<std::string> noms = {"zoé", "Zoé", "", "l'ami", "a\nb", "ßß", "émile",
                                           std::string(300, 'x')};
    for (const auto& n : noms) cursor.insertion_record(n, 1, 0, 0.1, 0.1);
    ModeleNoms modele(nullptr, 10);
    modele.remplir(cursor);
    const std::vector<std::string> attendu = cursor.requete_liste_noms();
    ASSERT_EQ(modele.rowCount(), int(attendu.size()));
    for (int i = 0; i < modele.rowCount(); ++i) {
        EXPECT_EQ(modele.nom(i), attendu[std::size_t(i)]);
        EXPECT_EQ(modele.index(i).data().toString().toStdString(), attendu[std::size_t(i)]);
    }

    // Filled again: the names stored now, nothing of before.
    cursor.insertion_record("neuf", 1, 0, 0.1, 0.1);
    modele.remplir(cursor);
    EXPECT_EQ(modele.rowCount(), int(attendu.size()) + 1);

    // A store that cannot be read: an empty list and one line on stderr.
    classement.fermer();
    essai::capturer_erreurs();
    modele.remplir(cursor);
    const std::string erreurs = essai::erreurs_capturees();
    EXPECT_EQ(modele.rowCount(), 0);
    EXPECT_EQ(std::count(erreurs.begin(), erreurs.end(), '\n'), 1) << erreurs;
    EXPECT_EQ(erreurs.rfind("Zentiro : ", 0), 0u) << erreurs;
}
