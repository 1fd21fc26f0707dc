#pragma once
// Diagnostic prints: raw values written to standard output, one line each;
// and the one-line reports of trouble on standard error.
#include <string>

namespace ui {

// Writes one line and flushes; lines from different threads never mix.
// Once standard output is gone (a pipe with no reader, a closed descriptor)
// every later line is dropped and the game goes on.
void diag(const std::string& ligne);

// First thing in main: a closed standard output must not kill the game.
// Ignores SIGPIPE and puts /dev/null on any of descriptors 0, 1 and 2 that
// the process was started without.
void proteger_sorties();

// Tells the player, on standard error, that something is missing or failed:
// one line, "Zentiro : " then the text. The game has no dialogs.
void signaler(const std::string& texte);

}  // namespace ui
