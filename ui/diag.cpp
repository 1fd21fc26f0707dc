#include "ui/diag.h"

#include <cstdio>
#include <mutex>

namespace ui {

namespace {
std::mutex verrou;
}

void diag(const std::string& ligne) {
    std::lock_guard l(verrou);
    std::fwrite(ligne.data(), 1, ligne.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void signaler(const std::string& texte) {
    std::lock_guard l(verrou);
    const std::string ligne = "Zentiro : " + texte + "\n";
    std::fwrite(ligne.data(), 1, ligne.size(), stderr);
    std::fflush(stderr);
}

}  // namespace ui
