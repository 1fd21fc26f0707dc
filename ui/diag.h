#pragma once
// Diagnostic prints: raw values written to standard output, one line each;
// and the one-line reports of trouble on standard error.
#include <string>

namespace ui {

// Writes one line and flushes; lines from different threads never mix.
void diag(const std::string& ligne);

// Tells the player, on standard error, that something is missing or failed:
// one line, "Zentiro : " then the text. The game has no dialogs.
void signaler(const std::string& texte);

}  // namespace ui
