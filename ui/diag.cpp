#include "ui/diag.h"

#include <cstdio>
#include <mutex>

namespace ui {

void diag(const std::string& ligne) {
    static std::mutex verrou;
    std::lock_guard l(verrou);
    std::fwrite(ligne.data(), 1, ligne.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace ui
