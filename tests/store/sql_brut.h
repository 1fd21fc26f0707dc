#pragma once
// Looks at a database file through a connection of its own, as another
// program would, so what it sees is what was committed.
#include <sqlite3.h>

#include <charconv>
#include <stdexcept>
#include <string>
#include <vector>

using Lignes = std::vector<std::vector<std::string>>;

inline Lignes sql_brut(const std::string& fichier, const std::string& requete) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(fichier.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("ouverture de " + fichier);
    }
    sqlite3_busy_timeout(db, 5000);
    Lignes lignes;
    auto rappel = [](void* l, int n, char** valeurs, char**) {
        auto& ls = *static_cast<Lignes*>(l);
        ls.emplace_back();
        for (int i = 0; i < n; ++i)
            ls.back().push_back(valeurs[i] ? valeurs[i] : "NULL");
        return 0;
    };
    char* erreur = nullptr;
    const int rc = sqlite3_exec(db, requete.c_str(), rappel, &lignes, &erreur);
    const std::string message = erreur ? erreur : "";
    sqlite3_free(erreur);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error(requete + " : " + message);
    return lignes;
}

// A real as SQLite writes it, read whatever the locale.
inline double reel(const std::string& s) {
    double x = 0;
    if (std::from_chars(s.data(), s.data() + s.size(), x).ec != std::errc())
        throw std::runtime_error("pas un réel : " + s);
    return x;
}
