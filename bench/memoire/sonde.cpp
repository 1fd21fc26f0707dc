// SPDX-License-Identifier: GPL-3.0-or-later
// A probe preloaded into the real game (LD_PRELOAD) by memoire.sh: it reads
// what only the inside of the process knows, on the UI thread, whenever a
// line arrives on the pipe named by ZENTIRO_SONDE, and appends one line of
// figures to the file named by ZENTIRO_SONDE_SORTIE:
//   the toolkit's pixmap cache in use (MB), the C library's heap in use and
//   its arenas, the live widgets, the canvas items of every scene.
// A line "vider" empties the pixmap cache first; "rendre" hands the heap's
// free pages back to the system first (malloc_trim); "besoin" tells what
// the cache holds and how much of it the screen on show needs. These only
// serve to tell what holds memory; the game itself never sees this file.
#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPixmapCache>
#include <QWidget>

#include <dlfcn.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

// The number of arenas, from malloc_info's XML: one <heap> per arena.
int arenes() {
    char* texte = nullptr;
    size_t taille = 0;
    FILE* f = open_memstream(&texte, &taille);
    if (!f) return -1;
    malloc_info(0, f);
    std::fclose(f);
    int n = 0;
    for (const char* p = texte; (p = std::strstr(p, "<heap nr=")); ++p) ++n;
    std::free(texte);
    return n;
}

// The cache's own count of what it holds, in MB rounded up (it divides its
// kB by 1024 once more). Qt exports it for its own tests without declaring
// it in the public header.
int cache_mo() {
    using Fonction = int (*)();
    static const auto f =
        reinterpret_cast<Fonction>(dlsym(RTLD_DEFAULT, "_ZN12QPixmapCache9totalUsedEv"));
    return f ? f() : -1;
}

std::size_t tas() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// What the pixmap cache holds now, and what the screen on show puts back
// in it once repainted from an empty cache: the heap before and after
// emptying it, then after the repaint.
void besoin(const std::string& sortie) {
    const std::size_t avant = tas();
    QPixmapCache::clear();
    const std::size_t vide = tas();
    // Drawn into a picture that is dropped at once: every visible widget
    // paints itself through the style, as the screen does.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) (void)w->grab();
    const std::size_t apres = tas();
    std::ofstream f(sortie, std::ios::app);
    f << "cache de pixmaps " << (long(avant) - long(vide)) / 1024
      << " Ko, l'écran affiché, repeint, y remet " << (long(apres) - long(vide)) / 1024
      << " Ko\n";
}

void mesurer(const std::string& ordre, const std::string& sortie) {
    if (ordre == "besoin") return besoin(sortie);
    if (ordre == "vider") QPixmapCache::clear();
    if (ordre == "rendre") malloc_trim(0);
    const struct mallinfo2 m = mallinfo2();
    int widgets = 0;
    long items = 0;
    for (QWidget* w : QApplication::allWidgets()) {
        ++widgets;
        if (auto* v = qobject_cast<QGraphicsView*>(w); v && v->scene())
            items += v->scene()->items().size();
    }
    std::ofstream f(sortie, std::ios::app);
    f << "cache de pixmaps <= " << cache_mo() << " Mo, tas en usage "
      << (m.uordblks + m.hblkhd) / 1024 << " Ko (dont mmap " << m.hblkhd / 1024
      << " Ko), libre dans le tas " << m.fordblks / 1024 << " Ko, " << arenes() << " arènes, "
      << widgets << " widgets, " << items << " éléments de canevas\n";
}

// Waits on the pipe on a thread of its own; the measure itself runs on the
// UI thread, where the widgets and the pixmap cache live.
void ecouter(std::string tube, std::string sortie) {
    for (;;) {
        std::ifstream t(tube);
        std::string ordre;
        while (std::getline(t, ordre)) {
            auto* app = QCoreApplication::instance();
            if (!app) continue;
            QMetaObject::invokeMethod(app, [ordre, sortie] { mesurer(ordre, sortie); },
                                      Qt::QueuedConnection);
        }
    }
}

__attribute__((constructor)) void demarrer() {
    const char* tube = std::getenv("ZENTIRO_SONDE");
    const char* sortie = std::getenv("ZENTIRO_SONDE_SORTIE");
    if (!tube || !sortie) return;
    std::thread(ecouter, std::string(tube), std::string(sortie)).detach();
}

}  // namespace
