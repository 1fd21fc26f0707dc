// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an engine of the store does. The cursor holds its lock and sets the
// step's allowance; the engine runs the statements of one step inside it.
// One call per statement, never per value: each engine reads its rows in
// its own loop and hands them over through a Rappel.
#include "store/classement.h"
#include "store/historique.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

class Moteur {
public:
    virtual ~Moteur() = default;

    // The two name queries: ordered by name for the list, unordered for the
    // check of a new name.
    enum class Noms { liste, tous };

    // "SELECT Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score FROM players ORDER BY Score DESC"
    virtual void classement(Rappel<void(const LigneLue&)> ligne) = 0;
    virtual void noms(Noms lesquels, Rappel<void(std::string_view)> nom) = 0;
    // "SELECT Score FROM players WHERE Pseudo = ?": every row, or the first.
    virtual void scores(const std::string& pseudo, bool premier_seul,
                        Rappel<void(const LigneLue&)> ligne) = 0;
    // Committed at once unless a transaction is open; number of rows written.
    virtual int inserer(const std::string& pseudo, long long hit, long long miss, double hps,
                        double score) = 0;
    virtual int mettre_a_jour(long long hit, long long miss, double hps, double score,
                              const std::string& pseudo) = 0;

    // The whole record step in one call, when the engine has one: true when
    // the round beat the stored score. Empty when the engine has none, and
    // the step then runs the statements above in a transaction.
    // `chronologie` is the round's timing in its text form, which the
    // engine keeps with the round when it keeps the history itself.
    virtual std::optional<bool> enregistrer(const std::string& /*pseudo*/, long long /*hit*/,
                                            long long /*miss*/, double /*hps*/,
                                            double /*score*/,
                                            std::string_view /*chronologie*/) {
        return std::nullopt;
    }

    // One name's rounds from a history the engine holds itself (the
    // server's), oldest first; false when it holds none (the file's history
    // is a file of its own, store/historique.h).
    virtual bool parties(const std::string& /*pseudo*/,
                         Rappel<void(const PartieHistorique&)> /*partie*/) {
        return false;
    }

    // The record step's transaction: once begun, no other writer can change
    // the table until it is committed or rolled back.
    virtual void commencer() = 0;
    virtual void valider() = 0;
    // Never throws: it runs while another error is on its way.
    virtual void annuler() noexcept = 0;

    // What error texts name: the file's path, or the server's place (never
    // a password).
    std::string nom;

    // When the step that runs now stops waiting, for a lock or for the
    // server. Written by the step under the cursor's lock, read by the
    // engine on the same thread.
    std::chrono::steady_clock::time_point echeance{};
};
