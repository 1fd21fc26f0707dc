// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Diagnostic prints: raw values written to standard output, one line each;
// and the one-line reports of trouble on standard error.
//
// The game never waits for whoever reads its output: each of the two
// outputs is written by a thread of its own (systeme/sortie.h), and whoever
// prints goes on at once.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace systeme {

// Queues one line for standard output. Once standard output is gone (a pipe
// with no reader, a closed descriptor) every later line is dropped and the
// game goes on. When standard output is the desktop's systemd journal, the
// prints are not sent at all: they would only flood the player's log.
void diag(std::string ligne);
// The same for a long line made by the writer's thread when its turn comes
// (the title's ranking of a big store): the caller goes on at once. faire
// must own, or share, whatever it reads. Until it is made, the line counts
// toward the bound on what waits for a slow reader as `estimation` bytes:
// about the line's length, which also covers what faire keeps to make it.
void diag(std::function<std::string()> faire, std::size_t estimation);

// First thing in main: a closed standard output must not kill the game.
// Ignores SIGPIPE and puts /dev/null on any of descriptors 0, 1 and 2 that
// the process was started without.
void proteger_sorties();

// Tells the player, on standard error, that something is missing or failed:
// one line, "Zentiro : " then the text. The game has no dialogs.
void signaler(const std::string& texte);

// Waits, at most the time given, until every line queued so far is written.
// True when they all are. For tests, which read what was printed.
bool vider_traces(std::chrono::milliseconds limite = std::chrono::seconds(5));

// The way out: writes what can still be written without waiting for a
// reader, stops the writers and, if prints were lost, says how many bytes
// in one line on standard error.
void finir_traces();

}  // namespace systeme
