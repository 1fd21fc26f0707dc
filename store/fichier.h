// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The store in one SQLite file, in the working directory.
#include "store/moteur.h"

struct sqlite3;

class MoteurFichier final : public Moteur {
public:
    // Opens (or creates) the file and the table; throws ErreurClassement.
    explicit MoteurFichier(const std::string& chemin);
    ~MoteurFichier() override;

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

    // The handle, for tests that stage what another program would do.
    sqlite3* db() const { return db_; }

private:
    static int attendre(void* moi, int essais);

    sqlite3* db_ = nullptr;
    std::string chemin_;
};
