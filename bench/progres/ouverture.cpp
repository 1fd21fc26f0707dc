// SPDX-License-Identifier: GPL-3.0-or-later
// "Mes progrès" opened on one name of a large history, to the first paint
// of its score chart, against the floor: a bare Qt Charts window drawing the
// same two series (score, best so far) over a time axis, read by SQLite's
// own stepping of the same query. One opening per process, so that each
// starts cold; bench/progres/ouverture.sh runs them side by side.
//
// Usage: progres_ouverture {fenetre|plancher|semer} HISTORY_FILE NAME [ROUNDS NAMES]
#include "progres/analyse.h"
#include "progres/fenetre_progres.h"
#include "progres/source.h"
#include "store/historique.h"
#include "ui/pont.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QElapsedTimer>
#include <QLineSeries>
#include <QValueAxis>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Started first thing in main: the time to the painted chart is read from it
// the moment that paint is over, not when the loop that saw it returns
// (which goes on with whatever else is queued).
QElapsedTimer depuis_le_debut;

// Notes the first paint of the chart's view once it holds its series.
class Guetteur : public QObject {
public:
    explicit Guetteur(QChartView* v) : vue_(v) { v->viewport()->installEventFilter(this); }
    bool peint = false;
    qint64 ms = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && !vue_->chart()->series().isEmpty()) {
            // The paint is under way: let it finish, then stop.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!peint) ms = depuis_le_debut.elapsed();
                    peint = true;
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(o, e);
    }

private:
    QChartView* vue_;
};

long memoire_max_ko() {
    std::ifstream f("/proc/self/status");
    std::string l;
    while (std::getline(f, l))
        if (l.rfind("VmHWM:", 0) == 0) return std::atol(l.c_str() + 6);
    return -1;
}

void semer(const char* chemin, long n, long noms) {
    { HistoriqueFichier h(chemin, false); }
    sqlite3* db = nullptr;
    sqlite3_open(chemin, &db);
    std::string chrono = "c 0 100 100 200 200\n";
    for (int i = 0; i < 40; ++i)
        chrono += "t " + std::to_string(200 * i + 200) + " 150 150\nc " +
                  std::to_string(200 * i + 200) + " 640 300 740 400\n";
    const std::string texte =
        "BEGIN; WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(n - 1) +
        ") INSERT INTO parties(Moment, Pseudo, \"CiblesTouchées\", \"ClicsRatés\", CiblesParSec, "
        "Score, Record, Chronologie) SELECT strftime('%Y-%m-%dT%H:%M:%fZ', 1797000000 + i * 60, "
        "'unixepoch'), CASE WHEN i % " + std::to_string(noms) + " = 0 THEN 'zoé' ELSE 'joueur ' || (i % " +
        std::to_string(noms) + ") END, 40, 0, 4.0, (i % 97) * 1.5, 0, ?1 FROM n; COMMIT";
    sqlite3_stmt* st = nullptr;
    // The multi-statement text runs through exec; the timing is bound by hand.
    std::string t = texte;
    const auto pos = t.find("?1");
    t.replace(pos, 2, "'" + chrono + "'");
    if (sqlite3_exec(db, t.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 6 && std::strcmp(argv[1], "semer") == 0) {
        semer(argv[2], std::atol(argv[4]), std::atol(argv[5]));
        return 0;
    }
    if (argc != 4) return 2;
    const std::string mode = argv[1], chemin = argv[2], nom = argv[3];
    depuis_le_debut.start();
    int n = 0;
    char nom_prog[] = "progres_ouverture";
    char* args[] = {nom_prog, nullptr};
    QApplication app(n, args);
    ui::ouvrir();
    bool peint = false;
    if (mode == "fenetre") {
        const std::string dossier = chemin.substr(0, chemin.rfind('/'));
        FenetreProgres f(source_selon("", dossier));
        f.choisir_des_que_lu(QString::fromStdString(nom));
        Guetteur g(f.vue_scores());
        f.show();
        while (!g.peint) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        peint = true;
        std::printf("%s %lld ms %ld kB\n", mode.c_str(), static_cast<long long>(g.ms),
                    memoire_max_ko());
        return 0;
    }
    // The floor: the same query stepped by SQLite, the same two series.
    sqlite3* db = nullptr;
    sqlite3_open_v2(chemin.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT Numero, Moment, \"CiblesTouchées\", \"ClicsRatés\", CiblesParSec, "
                       "Score, Record, Chronologie FROM parties WHERE Pseudo = ? ORDER BY Numero",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, nom.c_str(), -1, SQLITE_STATIC);
    QList<QPointF> ps, pm;
    double meilleur = -1e300;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string m = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const double s = sqlite3_column_double(st, 5);
        meilleur = std::max(meilleur, s);
        const double x = double(moment_en_ms(m));
        ps.append(QPointF(x, s));
        pm.append(QPointF(x, meilleur));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    auto* chart = new QChart;
    auto* a = new QLineSeries;
    auto* b = new QLineSeries;
    chart->addSeries(a);
    chart->addSeries(b);
    auto* ax = new QDateTimeAxis;
    auto* ay = new QValueAxis;
    chart->addAxis(ax, Qt::AlignBottom);
    chart->addAxis(ay, Qt::AlignLeft);
    for (auto* s : chart->series()) {
        s->attachAxis(ax);
        s->attachAxis(ay);
    }
    // The points go in once the axes are attached, as the window does: an
    // axis attached to a full series places every point again.
    a->replace(ps);
    b->replace(pm);
    if (!ps.isEmpty()) {
        ax->setRange(QDateTime::fromMSecsSinceEpoch(qint64(ps.front().x())),
                     QDateTime::fromMSecsSinceEpoch(qint64(ps.back().x())));
        ay->setRange(0, meilleur + 1);
    }
    QChartView vue(chart);
    vue.resize(1200, 760);
    Guetteur g(&vue);
    vue.show();
    while (!g.peint) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::printf("%s %lld ms %ld kB\n", mode.c_str(), static_cast<long long>(g.ms),
                memoire_max_ko());
    (void)peint;
    return 0;
}
