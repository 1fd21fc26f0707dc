// The round's clock and the press-to-judged latency, measured in one real
// round under the real event loop. Figures go to stderr; the game's
// diagnostic prints go to stdout (send them to /dev/null).
#include "app/fenetre.h"
#include "app/globaux.h"
#include "commun/lecture_canevas.h"
#include "round/fils.h"
#include "round/partie.h"
#include "round/reglages.h"
#include "ui/canevas.h"
#include "ui/pont.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

using horloge = std::chrono::steady_clock;

namespace {

std::optional<QRectF> cible() {
    for (const auto& e : essai::elements(*canvas_cible))
        if (e.genre == essai::Element::Rectangle) return e.cadre;
    return std::nullopt;
}

// Sends a press straight to the play canvas and returns how long judging
// it took: counters, log and, for a hit, the new target on the scene.
double presser_us(QPoint p) {
    QMouseEvent pression(QEvent::MouseButtonPress, p, canvas_cible->viewport()->mapToGlobal(p),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    const auto t0 = horloge::now();
    QCoreApplication::sendEvent(canvas_cible->viewport(), &pression);
    return std::chrono::duration<double, std::micro>(horloge::now() - t0).count();
}

double centile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::ouvrir();
    creer_fenetre();
    jeu->show();

    horloge::time_point debut, fin;
    canvas_cible->trace = [&](const QString& op) {
        if (op == "+100") debut = horloge::now();
        if (op == "+0") fin = horloge::now();
    };
    remise() = [](ResultatManche) {
        ui::sur_ui([] { QCoreApplication::quit(); });
    };

    // Every 20 ms while the ticks run (faster than any hand): a press on
    // the target or beside it.
    std::vector<double> touches, rates;
    QTimer pressions;
    int n = 0;
    QObject::connect(&pressions, &QTimer::timeout, [&] {
        auto c = cible();
        if (!c || fin.time_since_epoch().count()) return;
        if (n++ % 2 == 0) {
            touches.push_back(presser_us(c->center().toPoint()));
        } else {
            const QPoint p(c->left() > 10 ? int(c->left()) - 5 : int(c->right()) + 5,
                           int(c->top()));
            rates.push_back(presser_us(p));
        }
    });
    pressions.start(20);

    lancer_partie("banc");
    QApplication::exec();
    ui::fermer();
    attendre_fils();

    const double jeu_s = std::chrono::duration<double>(fin - debut).count();
    std::fprintf(stderr, "horloge de manche : %.4f s pour 100 tics, rapport %.5f (cible <= 1.003)\n",
                 jeu_s, jeu_s / 10.0);
    std::fprintf(stderr,
                 "pression -> jugee : %zu touches p50 %.1f us p99 %.1f us ; %zu ratees p50 %.1f us "
                 "p99 %.1f us (cible p99 < 500 us)\n",
                 touches.size(), centile(touches, 0.5), centile(touches, 0.99), rates.size(),
                 centile(rates, 0.5), centile(rates, 0.99));
    return 0;
}
