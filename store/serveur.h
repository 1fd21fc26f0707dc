// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The store on a PostgreSQL server, reached through libpq, for one
// leaderboard shared by many machines.
//
// Every wait (connecting, sending, the answer) is a wait on the socket that
// ends with the step's allowance or as soon as the window closes; a step
// that gives up drops its connection, which makes the server roll back
// whatever that step had begun. The next step connects again by itself.
#include "store/moteur.h"

#include <memory>

struct pg_conn;
struct pg_result;

class MoteurServeur final : public Moteur {
public:
    // Connects, then checks the table `players`, creating it when it is
    // missing and the role may; throws ErreurClassement.
    explicit MoteurServeur(const std::string& connexion);
    ~MoteurServeur() override;

    void classement(Rappel<void(const LigneLue&)> ligne) override;
    void noms(Noms lesquels, Rappel<void(std::string_view)> nom) override;
    void scores(const std::string& pseudo, bool premier_seul,
                Rappel<void(const LigneLue&)> ligne) override;
    int inserer(const std::string& pseudo, long long hit, long long miss, double hps,
                double score) override;
    int mettre_a_jour(long long hit, long long miss, double hps, double score,
                      const std::string& pseudo) override;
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
    void couper() noexcept;
    [[noreturn]] void panne(const std::string& raison);
    [[noreturn]] void panne_connexion();
    void attendre(bool lire, bool ecrire);
    Reponse envoyer(const char* texte, const Parametres* p);
    Reponse executer(const char* texte, const Parametres* p = nullptr);
    int ecrire(const char* texte, const Parametres& p);
    void verifier_table();

    // Kept in memory only, to connect again after the server went away.
    std::string connexion_;
    pg_conn* conn_ = nullptr;
    bool en_transaction_ = false;
    // The server's code and words for the last statement it refused.
    std::string code_, raison_;
};
