#pragma once
// Diagnostic prints: raw values written to standard output, one line each.
#include <string>

namespace ui {

// Writes one line and flushes; lines from different threads never mix.
void diag(const std::string& ligne);

}  // namespace ui
