// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The store on a PostgreSQL server, reached through libpq, for one
// leaderboard shared by many machines.
//
// Every wait (looking the host up, connecting, sending, the answer) ends
// with the step's allowance or as soon as the window closes; a step that
// gives up cancels its statement on the server and drops its connection,
// which makes the server roll back whatever that step had begun. A record
// call given up after it was sent has its server session ended instead, so
// that the server never stores it later. The next
// step connects again by itself. The record step is one call of the board's
// function: no transaction stays open between two messages.
#include "store/moteur.h"

#include <memory>

struct pg_conn;
struct pg_result;

class MoteurServeur final : public Moteur {
public:
    // Connects, then checks the table `players` and its function, creating
    // them when they are missing and the role may; throws ErreurClassement.
    // A reader (lecture_seule) creates nothing, even where its role could.
    explicit MoteurServeur(const std::string& connexion, bool lecture_seule = false);
    ~MoteurServeur() override;

    void classement(Rappel<void(const LigneLue&)> ligne) override;
    void noms(Noms lesquels, Rappel<void(std::string_view)> nom) override;
    void scores(const std::string& pseudo, bool premier_seul,
                Rappel<void(const LigneLue&)> ligne) override;
    int inserer(const std::string& pseudo, long long hit, long long miss, double hps,
                double score) override;
    int mettre_a_jour(long long hit, long long miss, double hps, double score,
                      const std::string& pseudo) override;
    std::optional<bool> enregistrer(const std::string& pseudo, long long hit, long long miss,
                                    double hps, double score,
                                    std::string_view chronologie) override;
    bool parties(const std::string& pseudo,
                 Rappel<void(const PartieHistorique&)> partie) override;
    // False on a board set up by an earlier version that this role may not
    // bring up to date: rounds are then recorded without their timing.
    bool garde_chronologie() const { return avec_chronologie_; }
    void commencer() override;
    void valider() override;
    void annuler() noexcept override;

    struct Parametres;
    struct Liberer {
        void operator()(pg_result* r) const;
    };
    using Reponse = std::unique_ptr<pg_result, Liberer>;

private:
    void connecter();
    void finir_session() noexcept;
    void couper() noexcept;
    [[noreturn]] void panne(const std::string& raison);
    [[noreturn]] void panne_connexion();
    [[noreturn]] void abandonner(const std::string& raison);
    std::string raison_connexion() const;
    bool toujours_ouverte();
    void attendre(bool lire, bool ecrire);
    Reponse envoyer(const char* texte, const Parametres* p);
    Reponse executer(const char* texte, const Parametres* p = nullptr);
    int ecrire(const char* texte, const Parametres& p);
    void verifier_table();
    void verifier_chronologie();

    // Kept in memory only, to connect again after the server went away.
    std::string connexion_;
    // The hosts the game looks up itself before each connection (empty when
    // the string gives their addresses, or names a socket folder only).
    std::string hotes_;
    // Their addresses as the last connection used them, for ending its
    // session from a second one.
    std::string adresses_;
    pg_conn* conn_ = nullptr;
    bool en_transaction_ = false;
    // The record call is on its way: once its whole request is sent
    // (message_parti_), a step that gives up cannot say it was not stored.
    bool issue_comptee_ = false;
    bool message_parti_ = false;
    // The server's code and words for the last statement it refused.
    std::string code_, raison_;
    bool avec_chronologie_ = true;
    bool lecture_seule_ = false;
};
