// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/classement.h"

#include "store/fichier.h"
#include "store/serveur.h"

#include <utility>

// Runs the leaderboard's statements on one shared connection, whichever engine a factory built for
// it. A cursor call builds an Etape, which takes the lock, checks that an engine is open and sets
// its deadline; the engine then does the work and the Etape's end frees the lock. Inside a
// transaction the statements go straight to the engine, since the surrounding step already holds
// the lock. The store must be opened first, or a step throws ErreurClassement.
Classement classement;
// Must stay below classement: it keeps a reference to it, and globals of one file are built in
// order and destroyed in reverse.
Curseur cursor(classement);

namespace {

std::unique_ptr<Moteur> fichier(const std::string& chemin) {
    return std::make_unique<MoteurFichier>(chemin);
}

std::unique_ptr<Moteur> serveur(const std::string& connexion) {
    return std::make_unique<MoteurServeur>(connexion);
}

std::unique_ptr<Moteur> serveur_en_lecture(const std::string& connexion) {
    return std::make_unique<MoteurServeur>(connexion, true);
}

} // namespace

// Constructor and destructor are defined here because the header only forward-declares Moteur, and
// unique_ptr needs the full type to delete it.
Classement::Classement() = default;
Classement::~Classement() = default;

void Classement::ouvrir(const std::string& chemin) {
    ouvrir_moteur(&fichier, chemin);
    // Set only after ouvrir_moteur, which clears it; a failed opening throws first and leaves the
    // path empty.
    chemin_fichier_ = chemin;
}

void Classement::ouvrir_serveur(const std::string& connexion) {
    ouvrir_moteur(&serveur, connexion);
}

void Classement::ouvrir_serveur_en_lecture(const std::string& connexion) {
    ouvrir_moteur(&serveur_en_lecture, connexion);
}

void Classement::ouvrir_selon(const char* connexion, const std::string& chemin) {
    if (connexion && *connexion)
        ouvrir_serveur(connexion);
    else
        ouvrir(chemin);
}

void Classement::ouvrir_moteur(std::unique_ptr<Moteur> (*fabrique)(const std::string&),
                               const std::string& cible) {
    // The old engine goes before the new one is made, so if the factory throws, no engine is left
    // and later steps report the store as not open.
    fermer();
    chemin_fichier_.clear();
    moteur_ = fabrique(cible);
    nom_ = moteur_->nom;
}

void Classement::fermer() { moteur_.reset(); }

bool Curseur::Verrou::prendre_avant(std::chrono::steady_clock::time_point echeance) {
    std::unique_lock l(m_);
    // The predicate is tested again at each wake-up, so a spurious one does not end the wait;
    // false means still taken at the deadline.
    if (!libre_.wait_until(l, echeance, [this] { return !pris_; }))
        return false;
    pris_ = true;
    return true;
}

void Curseur::Verrou::rendre() {
    {
        std::lock_guard l(m_);
        pris_ = false;
    }
    // Notified after the mutex is released, so the woken thread need not block on it; one is
    // enough, as a single waiter can take the lock.
    libre_.notify_one();
}

// Holds the cursor's lock for one step and sets when that step stops
// waiting. The lock is waited for within the same allowance, so the other
// thread's step and the store's own wait (another program's lock on the file,
// the server's answer) together cost at most one wait.
class Curseur::Etape {
public:
    explicit Etape(Curseur& c) : c_(c) {
        // One deadline covers both waits: if the lock takes 2 s of the 5 s, the engine is left 3
        // s.
        const auto echeance = std::chrono::steady_clock::now() + attente_verrou;
        if (!c_.verrou_.prendre_avant(echeance))
            // The other thread's step outlasted the whole allowance: the
            // same plight, and the same words, as a file held too long.
            throw ErreurClassement(c_.c_.nom_ + " : database is locked");
        if (!c_.c_.moteur_) {
            // A constructor that throws never gets its destructor run, so the lock must be given
            // back by hand here.
            c_.verrou_.rendre();
            throw ErreurClassement(c_.c_.nom_ + " : classement non ouvert");
        }
        c_.c_.moteur_->echeance = echeance;
    }
    ~Etape() { c_.verrou_.rendre(); }
    Etape(const Etape&) = delete;
    Etape& operator=(const Etape&) = delete;

    Moteur& moteur() const { return *c_.c_.moteur_; }

private:
    Curseur& c_;
};

std::vector<LigneClassement> Curseur::requete_classement() {
    std::vector<LigneClassement> lignes;
    parcourir_classement([&](const LigneLue& l) {
        // valeur copies the texts, which would otherwise point into memory that lasts only until
        // the next row.
        lignes.push_back({l.valeur(0), l.valeur(1), l.valeur(2), l.valeur(3), l.valeur(4)});
    });
    return lignes;
}

// The callback runs with the lock held, and the lock is not recursive: calling another cursor
// method from it would wait out the allowance and throw.
void Curseur::parcourir_classement(Rappel<void(const LigneLue&)> ligne) {
    Etape etape(*this);
    etape.moteur().classement(ligne);
}

namespace {

std::vector<std::string> liste(Moteur& m, Moteur::Noms lesquels) {
    std::vector<std::string> resultat;
    m.noms(lesquels, [&](std::string_view n) { resultat.emplace_back(n); });
    return resultat;
}

} // namespace

std::vector<std::string> Curseur::requete_liste_noms() {
    Etape etape(*this);
    return liste(etape.moteur(), Moteur::Noms::liste);
}

void Curseur::parcourir_liste_noms(Rappel<void(std::string_view)> nom) {
    Etape etape(*this);
    etape.moteur().noms(Moteur::Noms::liste, nom);
}

std::vector<std::string> Curseur::requete_tous_les_noms() {
    Etape etape(*this);
    return liste(etape.moteur(), Moteur::Noms::tous);
}

std::vector<Valeur> Curseur::requete_scores(const std::string& pseudo) {
    Etape etape(*this);
    std::vector<Valeur> scores;
    etape.moteur().scores(pseudo, false, [&](const LigneLue& l) { scores.push_back(l.valeur(0)); });
    return scores;
}

namespace {

// Empty means no row was found; a row whose Score is NULL still gives a value, holding monostate.
std::optional<Valeur> premier_score(Moteur& m, const std::string& pseudo) {
    std::optional<Valeur> score;
    m.scores(pseudo, true, [&](const LigneLue& l) { score = l.valeur(0); });
    return score;
}

} // namespace

std::optional<Valeur> Curseur::requete_score(const std::string& pseudo) {
    Etape etape(*this);
    return premier_score(etape.moteur(), pseudo);
}

int Curseur::insertion_record(const std::string& pseudo, long long hit, long long miss,
                              double hps, double score) {
    Etape etape(*this);
    return etape.moteur().inserer(pseudo, hit, miss, hps, score);
}

int Curseur::mise_a_jour_record(long long hit, long long miss, double hps, double score,
                                const std::string& pseudo) {
    Etape etape(*this);
    return etape.moteur().mettre_a_jour(hit, miss, hps, score, pseudo);
}

std::optional<bool> Curseur::record_en_un_appel(const std::string& pseudo, long long hit,
                                                long long miss, double hps, double score,
                                                std::string_view chronologie) {
    Etape etape(*this);
    return etape.moteur().enregistrer(pseudo, hit, miss, hps, score, chronologie);
}

bool Curseur::parties(const std::string& pseudo, Rappel<void(const PartieHistorique&)> partie) {
    Etape etape(*this);
    return etape.moteur().parties(pseudo, partie);
}

void Curseur::transaction(Rappel<void(Transaction&)> travail) {
    Etape etape(*this);
    Moteur& m = etape.moteur();
    // Begun outside the try: if this throws, there is no transaction to roll back.
    m.commencer();
    try {
        Transaction t(*this);
        // The work must use t, not the cursor, whose own methods would wait for the lock this step
        // holds.
        travail(t);
        m.valider();
    } catch (...) {
        // Reached by a failed commit as well as by any exception from the work; the rollback still
        // runs under the lock, as etape outlives it.
        m.annuler();
        throw;
    }
}

std::optional<Valeur> Curseur::Transaction::requete_score(const std::string& pseudo) {
    return premier_score(*c_.c_.moteur_, pseudo);
}

int Curseur::Transaction::insertion_record(const std::string& pseudo, long long hit,
                                           long long miss, double hps, double score) {
    return c_.c_.moteur_->inserer(pseudo, hit, miss, hps, score);
}

int Curseur::Transaction::mise_a_jour_record(long long hit, long long miss, double hps,
                                             double score, const std::string& pseudo) {
    return c_.c_.moteur_->mettre_a_jour(hit, miss, hps, score, pseudo);
}

void Curseur::Transaction::echec(const std::string& raison) const {
    // The exception leaves the work and lands in transaction's catch, which does the rollback.
    throw ErreurClassement(c_.c_.nom_ + " : " + raison);
}

Valeur LigneLue::valeur(int col) const {
    switch (genre(col)) {
    case Entier: return entier(col);
    case Reel: return reel(col);
    case Nul: return std::monostate{};
    case Texte: break;
    }
    // Copied into a string so that the value outlives the row.
    return std::string(texte(col));
}
