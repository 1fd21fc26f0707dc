// SPDX-License-Identifier: GPL-3.0-or-later
#include "progres/fenetre_progres.h"

#include "store/valeur.h"
#include "systeme/diag.h"
#include "ui/pont.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QSplitter>
#include <QStringListModel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <map>

namespace {

// Runs the progress window: a list of names, charts over all of a name's rounds, charts of a
// single round, and two CSV exports. Each reading goes through lire_puis(), which works on a
// thread of its own and brings the answer back to the GUI thread, the only one to touch the
// widgets and the members that hold rounds. A chosen name goes from choisir_nom() to
// montrer_parties(), which draws the score chart, then to completer_parties() once that chart has
// been painted, and on to choisir_partie() for the newest round. parties_, chronologies_lues_ and
// lignes_partie_ must stay in step, as the last holds indexes into the other two.
QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
QString reel(double x) { return q(texte_reel(x)); }

QChartView* nouvelle_vue(const QString& titre) {
    auto* chart = new QChart;
    chart->setTitle(titre);
    chart->setAnimationOptions(QChart::NoAnimation);
    // The view takes ownership of the chart, so the caller has only the view to place in a layout.
    auto* vue = new QChartView(chart);
    vue->setRenderHint(QPainter::Antialiasing);
    vue->setMinimumSize(320, 220);
    return vue;
}

// A chart emptied of its series and axes, to be filled again.
QChart* vider(QChartView* vue, const QString& titre) {
    QChart* c = vue->chart();
    // This deletes the series as well, so a pointer kept to one, such as jours_, is dead until it
    // is set again.
    c->removeAllSeries();
    // removeAxis() hands the axis back to the caller, hence the delete. axes() returns a list of
    // its own, which the removals do not disturb.
    for (QAbstractAxis* a : c->axes()) {
        c->removeAxis(a);
        delete a;
    }
    c->setTitle(titre);
    return c;
}

// The misses' marker: a cross on a clear ground, as the click path draws them.
QImage croix(QColor couleur) {
    QImage img(12, 12, QImage::Format_ARGB32);
    // A new QImage holds whatever was in memory, so it must be filled before anything is drawn on
    // it.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(couleur, 2));
    p.drawLine(2, 2, 10, 10);
    p.drawLine(2, 10, 10, 2);
    return img;
}

QValueAxis* axe(const QString& titre, double mini, double maxi) {
    auto* a = new QValueAxis;
    a->setTitleText(titre);
    // An empty or reversed range is opened to one unit: 1 to 1 becomes 1 to 2.
    if (maxi <= mini) maxi = mini + 1;
    a->setRange(mini, maxi);
    return a;
}

} // namespace

// Builds the widgets, then connects them, and only then asks for the names, so that the choice
// made when they arrive already reaches choisir_nom(). Both export buttons start disabled, since
// nothing has been read yet.
FenetreProgres::FenetreProgres(std::unique_ptr<SourceProgres> source)
    : source_(std::move(source)) {
    setWindowTitle("Mes progrès");
    resize(1200, 760);
    auto* racine = new QVBoxLayout(this);
    etat_ = new QLabel;
    etat_->setObjectName("etat");
    racine->addWidget(etat_);
    auto* partage = new QSplitter;
    racine->addWidget(partage, 1);

    noms_ = new QListWidget;
    noms_->setObjectName("noms");
    noms_->setMinimumWidth(160);
    partage->addWidget(noms_);

    auto* onglets = new QTabWidget;
    partage->addWidget(onglets);
    partage->setStretchFactor(1, 1);

    auto* suivi = new QWidget;
    auto* ls = new QVBoxLayout(suivi);
    resume_ = new QLabel("Choisissez un nom dans la liste.");
    ls->addWidget(resume_);
    vue_scores_ = nouvelle_vue("Score de chaque partie");
    vue_rythme_ = nouvelle_vue("Cibles par seconde et clics ratés");
    ls->addWidget(vue_scores_, 3);
    ls->addWidget(vue_rythme_, 2);
    export_parties_ = new QPushButton("Exporter les parties (CSV)…");
    export_parties_->setEnabled(false);
    ls->addWidget(export_parties_, 0, Qt::AlignLeft);
    onglets->addTab(suivi, "Au fil des parties");

    auto* une = new QWidget;
    auto* lu = new QVBoxLayout(une);
    auto* haut = new QHBoxLayout;
    haut->addWidget(new QLabel("Partie :"));
    choix_partie_ = new QComboBox;
    choix_partie_->setMinimumWidth(420);
    modele_parties_ = new QStringListModel(choix_partie_);
    choix_partie_->setModel(modele_parties_);
    haut->addWidget(choix_partie_);
    export_appuis_ = new QPushButton("Exporter les appuis (CSV)…");
    export_appuis_->setEnabled(false);
    haut->addWidget(export_appuis_);
    haut->addStretch(1);
    lu->addLayout(haut);
    etat_partie_ = new QLabel;
    lu->addWidget(etat_partie_);
    auto* graphes = new QHBoxLayout;
    vue_temps_ = nouvelle_vue("Temps pour chaque cible (ms)");
    vue_secondes_ = nouvelle_vue("Cibles touchées seconde par seconde");
    vue_ecarts_ = nouvelle_vue("Écart des clics au centre de la cible");
    graphes->addWidget(vue_temps_);
    graphes->addWidget(vue_secondes_);
    lu->addLayout(graphes, 1);
    lu->addWidget(vue_ecarts_, 1);
    onglets->addTab(une, "Une partie");

    connect(noms_, &QListWidget::currentTextChanged, this, [this](const QString& n) { choisir_nom(n); });
    connect(choix_partie_, &QComboBox::currentIndexChanged, this, [this](int i) { choisir_partie(i); });
    connect(export_parties_, &QPushButton::clicked, this, [this] { exporter_parties(); });
    connect(export_appuis_, &QPushButton::clicked, this, [this] { exporter_appuis(); });

    dire("Lecture de " + q(source_->nom) + "…", false);
    // The answer comes through the event loop, hence after the constructor has returned;
    // a_choisir_ is looked at only then. The lambda holds its own copy of source_, which keeps the
    // source alive for as long as the reading runs.
    lire_puis<std::vector<std::string>>(
        [s = source_] { return s->noms(); },
        [this](std::vector<std::string> noms) {
            for (const auto& n : noms) noms_->addItem(q(n));
            if (!a_choisir_.isEmpty())
                if (const auto l = noms_->findItems(a_choisir_, Qt::MatchExactly); !l.isEmpty())
                    noms_->setCurrentItem(l.front());
            dire(noms.empty() ? "Aucune partie enregistrée dans " + q(source_->nom) + "."
                              : QString::number(noms.size()) + " noms dans " + q(source_->nom) + ".",
                 false);
        });
}

FenetreProgres::~FenetreProgres() {
    // Every reading ends soon once the close is known: the store's waits
    // end with it.
    ui::fermer();
    // Waits for every reading started, those whose answer will be dropped included. Answers still
    // queued after this find moi null and do nothing.
    for (auto& f : fils_) f.join();
}

void FenetreProgres::closeEvent(QCloseEvent* e) {
    // Said at the close already, without waiting for the destructor, so a reading that waits on
    // the store can end sooner.
    ui::fermer();
    e->accept();
}

// Runs lire on a new thread, then montrer on the GUI thread with its result, or dire() with the
// error. lire must not touch the window or its members: what it needs is copied into it
// beforehand. The thread stays in fils_ until the destructor joins it.
template <class T>
void FenetreProgres::lire_puis(std::function<T()> lire, std::function<void(T)> montrer) {
    // One count serves readings of every kind, and only the latest may show its answer: if request
    // 2 ends after request 3 was made, it finds demande_ at 3 and is dropped.
    const int numero = ++demande_;
    QPointer<FenetreProgres> moi(this);
    fils_.emplace_back([moi, numero, lire = std::move(lire), montrer = std::move(montrer),
                        verrou = lecture_] {
        std::string erreur;
        T resultat{};
        {
            // One reading at a time uses the source. A later one waits here for its turn, even
            // when the one ahead is no longer wanted.
            std::lock_guard l(*verrou);
            // An exception that left the thread's function would end the program, so it travels as
            // text and resultat stays empty.
            try {
                resultat = lire();
            } catch (const std::exception& e) {
                erreur = e.what();
            }
        }
        // Queued on the application object, not on the window: the worker then never follows moi,
        // which is tested on the GUI thread alone.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [moi, numero, erreur, montrer, r = std::move(resultat)]() mutable {
                // moi is tested first, since demande_ is read through it.
                if (!moi || numero != moi->demande_) return;
                if (!erreur.empty())
                    moi->dire("Illisible : " + q(erreur), true);
                else
                    montrer(std::move(r));
            },
            Qt::QueuedConnection);
    });
}

void FenetreProgres::dire(const QString& ligne, bool erreur) {
    // What could not be read also goes to stderr, one line, as the game
    // reports its store's trouble.
    if (erreur) systeme::signaler("Mes progrès : " + ligne.toStdString());
    etat_->setText(ligne);
    // The empty style also takes away the red left by an earlier error.
    etat_->setStyleSheet(erreur ? "color: #da1c1c; font-weight: bold" : "");
}

void FenetreProgres::choisir_nom(const QString& nom) {
    // The list reports an empty text when it has no current item; the rounds shown then stay as
    // they are.
    if (nom.isEmpty()) return;
    pseudo_ = nom.toStdString();
    dire("Lecture des parties de " + nom + "…", false);
    // The name is copied into the reading, because pseudo_ may change on the GUI thread while the
    // worker runs.
    lire_puis<std::vector<PartieHistorique>>(
        [s = source_, p = pseudo_] { return s->parties(p); },
        [this](std::vector<PartieHistorique> p) { montrer_parties(std::move(p)); });
}

void FenetreProgres::montrer_parties(std::vector<PartieHistorique> parties) {
    parties_ = std::move(parties);
    // A flag apart from the text, because a round may have no timing at all. Were emptiness the
    // test, choisir_partie() would read such a round, find it empty and read it again without end.
    chronologies_lues_.assign(parties_.size(), false);
    for (std::size_t i = 0; i < parties_.size(); ++i)
        chronologies_lues_[i] = !parties_[i].chronologie.empty();
    // Kept as a member because completer_parties() draws from it later, after this method has
    // returned.
    progression_ = progression(parties_);
    const Progression& pr = progression_;
    export_parties_->setEnabled(!parties_.empty());
    // Numbers this display, so that a completion still waiting for an earlier name can tell that
    // it is out of date.
    const int affichage = ++affichage_;

    // The score chart first, with what it needs alone; the rest comes once
    // it has been painted, so that a name's thousands of rounds show at
    // once. Every series is there from the start, so the legend does not
    // move when the day's bests arrive.
    QChart* c = vider(vue_scores_, "Score de chaque partie");
    auto* scores = new QLineSeries;
    scores->setName("Score");
    // Up to 200 rounds each point gets its marker; beyond that only the line is drawn.
    scores->setPointsVisible(pr.points.size() <= 200);
    auto* meilleur = new QLineSeries;
    meilleur->setName("Meilleur jusque-là");
    meilleur->setPen(QPen(QColor("#f700ff"), 2, Qt::DashLine));
    // Added empty and filled by completer_parties(). The chart owns it once added, and vider()
    // deletes it at the next name, just before this line sets the pointer anew.
    jours_ = new QScatterSeries;
    jours_->setName("Meilleur du jour");
    jours_->setMarkerSize(9);
    jours_->setColor(QColor("#09a509"));
    QList<QPointF> ps, pm;
    ps.reserve(qsizetype(pr.points.size()));
    pm.reserve(qsizetype(pr.points.size()));
    // Both start from 0, so the score axis holds zero whatever the scores, and goes below it only
    // for a negative one.
    double mini = 0, maxi = 0;
    for (const auto& pt : pr.points) {
        ps.append(QPointF(double(pt.quand_ms), pt.score));
        pm.append(QPointF(double(pt.quand_ms), pt.meilleur_jusque_la));
        mini = std::min(mini, pt.score);
        maxi = std::max(maxi, pt.score);
    }
    c->addSeries(scores);
    c->addSeries(meilleur);
    c->addSeries(jours_);
    auto* temps = new QDateTimeAxis;
    temps->setFormat("dd/MM HH:mm");
    temps->setTitleText("Date");
    // The first and last points stand for the earliest and latest moments, which holds as long as
    // the rows come in time order.
    if (!pr.points.empty()) {
        auto debut = QDateTime::fromMSecsSinceEpoch(pr.points.front().quand_ms, Qt::UTC);
        auto fin = QDateTime::fromMSecsSinceEpoch(pr.points.back().quand_ms, Qt::UTC);
        // A single round at 16:30:00 gets an end at 16:31:00, then the margins: the axis runs from
        // 16:29:30 to 16:31:30.
        if (fin <= debut) fin = debut.addSecs(60);
        temps->setRange(debut.addSecs(-30), fin.addSecs(30));
    }
    c->addAxis(temps, Qt::AlignBottom);
    // Headroom above the best score: 40 gives an axis up to 43, and scores all at zero give 0 to
    // 1.
    QValueAxis* ay = axe("Score", mini, maxi * 1.05 + 1);
    c->addAxis(ay, Qt::AlignLeft);
    for (QAbstractSeries* s : c->series()) {
        s->attachAxis(temps);
        s->attachAxis(ay);
    }
    // The points go in last: each axis attached to a series already full
    // would have its thousands of points placed again.
    scores->replace(ps);
    meilleur->replace(pm);
    // The second chart is emptied now: it never shows the previous name's
    // rounds beside this one's.
    vider(vue_rythme_, "Cibles par seconde et clics ratés");

    QString resume;
    // This test also guards the back() below: every point kept opens or updates a day, so with one
    // point there is at least one day.
    if (pr.points.empty())
        resume = "Aucune partie lisible.";
    else
        resume = QString("%1 parties · meilleur score : %2 · moyenne des dix dernières : %3 · "
                         "meilleur du dernier jour : %4")
                     .arg(pr.points.size())
                     .arg(reel(pr.meilleur))
                     .arg(QString::number(pr.moyenne_dix, 'f', 2))
                     .arg(reel(pr.meilleur_du_jour.back().second));
    resume_->setText(resume);
    if (pr.defauts.empty())
        dire(QString::number(parties_.size()) + (parties_.size() > 1 ? " parties de " : " partie de ") +
                 q(pseudo_) + ".",
             false);
    else
        dire(QString::number(pr.defauts.size()) + " partie(s) illisible(s), laissée(s) de côté : " +
                 q(pr.defauts.front()) + (pr.defauts.size() > 1 ? " …" : ""),
             true);

    // Nor does the round list keep the previous name's rounds meanwhile.
    choix_partie_->blockSignals(true);
    // The combo's signals are blocked while its model and lignes_partie_ disagree, or
    // choisir_partie() could look up a row that has no index yet.
    modele_parties_->setStringList({});
    lignes_partie_.clear();
    choix_partie_->blockSignals(false);
    // With -1 this only empties the three charts and the label and disables the export of presses.
    choisir_partie(-1);
    apres_premiere_image([this, affichage] { completer_parties(affichage); });
}

void FenetreProgres::apres_premiere_image(std::function<void()> suite) {
    // Once only, whichever comes first: the paint, or the short while.
    auto fait = std::make_shared<bool>(false);
    // The filter and the timer each hold a copy of this lambda. The flag sits behind a shared
    // pointer so that the copies see the same one; a bool captured by value would let suite run
    // twice.
    auto une_fois = [fait, suite = std::move(suite)] {
        if (*fait) return;
        *fait = true;
        suite();
    };
    // A chart out of sight gets no paint to wait for, so the rest is simply queued.
    if (!vue_scores_->isVisible()) {
        QMetaObject::invokeMethod(this, une_fois, Qt::QueuedConnection);
        return;
    }
    // Watches the chart's paint; queued from it, the rest runs once that
    // frame is done.
    class Guet : public QObject {
    public:
        Guet(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint && f_) {
                // Queued twice: the paint is over and the frame flushed at
                // the first, and whatever else waits on that frame (a
                // screenshot, a timing) is told before the window gets
                // busy again.
                QObject* fenetre = parent();
                QMetaObject::invokeMethod(
                    fenetre,
                    [fenetre, f = std::move(f_)] { QMetaObject::invokeMethod(fenetre, f, Qt::QueuedConnection); },
                    Qt::QueuedConnection);
                // A moved-from std::function may still test as full. Emptying it keeps a second
                // paint, arriving before the deletion, from queueing the work again.
                f_ = nullptr;
                // Deferred because the object is still inside its own eventFilter().
                deleteLater();
            }
            // The event is passed on, so the chart paints as usual; the filter sees it before the
            // paint happens.
            return QObject::eventFilter(o, e);
        }

    private:
        std::function<void()> f_;
    };
    // A chart view is a scroll area, whose paint events go to its viewport and not to the view
    // itself. The window is the filter's parent and deletes it if no paint ever comes.
    vue_scores_->viewport()->installEventFilter(new Guet(this, une_fois));
    // Covers a paint that is late or never comes. If the timer wins, the filter's later call finds
    // the flag set and does nothing.
    QTimer::singleShot(250, this, une_fois);
}

void FenetreProgres::completer_parties(int affichage) {
    // Another name was shown in the meantime: jours_ and the charts are now that name's, and its
    // own completion will fill them.
    if (affichage != affichage_) return;
    const Progression& pr = progression_;

    // The day's best stands where that round was played: the first round
    // of that day with that score.
    constexpr long long jour_ms = 86'400'000;
    // emplace() leaves an existing key alone, so of two rounds at 40 on the same day the first
    // keeps its index.
    std::map<std::pair<long long, double>, std::size_t> premier;
    for (std::size_t i = 0; i < pr.points.size(); ++i) {
        const long long q = pr.points[i].quand_ms;
        // The day must be worked out exactly as progression() does it, or the search below finds
        // nothing. The scores can be matched as exact doubles because the daily best is a plain
        // copy of a round's score.
        premier.emplace(std::pair(q - ((q % jour_ms) + jour_ms) % jour_ms, pr.points[i].score), i);
    }
    QList<QPointF> pj;
    for (const auto& [jour, score] : pr.meilleur_du_jour)
        if (const auto t = premier.find({jour, score}); t != premier.end())
            pj.append(QPointF(double(pr.points[t->second].quand_ms), score));
    jours_->replace(pj);

    // montrer_parties() has already emptied this chart, so the series and axes are only added
    // here.
    QChart* r = vue_rythme_->chart();
    auto* hps = new QLineSeries;
    hps->setName("Cibles par seconde");
    auto* rates = new QLineSeries;
    rates->setName("Clics ratés");
    rates->setColor(QColor("#da1c1c"));
    QList<QPointF> ph, pr2;
    ph.reserve(qsizetype(pr.points.size()));
    pr2.reserve(qsizetype(pr.points.size()));
    double maxh = 0, maxr = 0;
    for (std::size_t i = 0; i < pr.points.size(); ++i) {
        // The horizontal place is the round's rank from 1, not its date, so rounds are evenly
        // spaced however far apart they were played.
        ph.append(QPointF(double(i + 1), pr.points[i].hps));
        pr2.append(QPointF(double(i + 1), double(pr.points[i].ratees)));
        maxh = std::max(maxh, pr.points[i].hps);
        maxr = std::max(maxr, double(pr.points[i].ratees));
    }
    r->addSeries(hps);
    r->addSeries(rates);
    // With one round, or none, the axis still runs from 1 to 2.
    QValueAxis* ax = axe("Partie", 1, double(std::max<std::size_t>(2, pr.points.size())));
    ax->setLabelFormat("%d");
    // The added constants keep the axis open when every value is zero; a best of 2 targets per
    // second gives a top of 2.3.
    QValueAxis* ah = axe("Cibles par seconde", 0, maxh * 1.1 + 0.1);
    QValueAxis* ar = axe("Clics ratés", 0, maxr * 1.1 + 1);
    r->addAxis(ax, Qt::AlignBottom);
    r->addAxis(ah, Qt::AlignLeft);
    r->addAxis(ar, Qt::AlignRight);
    // Both series share the horizontal axis, but each has its own vertical scale: targets per
    // second on the left, misses on the right.
    hps->attachAxis(ax);
    hps->attachAxis(ah);
    rates->attachAxis(ax);
    rates->attachAxis(ar);
    hps->replace(ph);
    rates->replace(pr2);

    // The round list, newest first, without the rows set aside; made as one
    // list for one model, which thousands of rounds need.
    QStringList lignes;
    lignes.reserve(qsizetype(pr.points.size()));
    lignes_partie_.clear();
    std::size_t k = pr.points.size();
    // The test comes before the decrement, so the unsigned index goes down to 0 without wrapping
    // into the body.
    for (std::size_t i = parties_.size(); i-- > 0;) {
        const auto& p = parties_[i];
        // The points are the rows kept, in the same order, so both lists are walked back together
        // and k moves only on a match. With rounds 1, 2, 3 and round 2 set aside, 3 matches, 2 is
        // skipped and 1 matches, which leaves lignes_partie_ as {2, 0}.
        if (k == 0 || pr.points[k - 1].numero != p.numero) continue;
        --k;
        lignes << QString("n° %1 · %2 · score %3 · %4 touchées, %5 ratés")
                      .arg(p.numero)
                      .arg(q(p.moment))
                      .arg(reel(p.score))
                      .arg(p.touchees)
                      .arg(p.ratees);
        lignes_partie_.push_back(i);
    }
    choix_partie_->blockSignals(true);
    modele_parties_->setStringList(lignes);
    choix_partie_->blockSignals(false);
    // Called by hand because the signals were blocked; row 0 is the newest round.
    choisir_partie(choix_partie_->count() ? 0 : -1);
}

// Draws one round, where index is a row of the combo and not a place in parties_. The charts are
// emptied before anything else, so no early return leaves the previous round's drawing in view.
void FenetreProgres::choisir_partie(int index) {
    QChart* t = vider(vue_temps_, "Temps pour chaque cible (ms)");
    QChart* s = vider(vue_secondes_, "Cibles touchées seconde par seconde");
    QChart* e = vider(vue_ecarts_, "Écart des clics au centre de la cible");
    export_appuis_->setEnabled(false);
    etat_partie_->clear();
    if (index < 0 || index >= choix_partie_->count()) return;
    const std::size_t rang = lignes_partie_[static_cast<std::size_t>(index)];
    // A round whose timing is not yet here leaves its charts empty and returns; this method is
    // called again once the timing has been stored.
    if (!chronologies_lues_[rang]) {
        // Its timing first, on the reading thread; then this again.
        lire_puis<std::string>(
            [s = source_, p = parties_[rang]] { return s->chronologie(p); },
            [this, rang, index](std::string c) {
                // The answer comes later, so the index is checked against the rounds held at that
                // moment.
                if (rang >= parties_.size()) return;
                parties_[rang].chronologie = std::move(c);
                chronologies_lues_[rang] = true;
                // Choosing a round already read starts no new reading, so this answer can arrive
                // while another round is on show. It is stored for later, but drawn only if its
                // row is still the chosen one.
                if (choix_partie_->currentIndex() == index) choisir_partie(index);
            });
        return;
    }
    const auto& p = parties_[rang];
    const DetailPartie d = detail(p);
    if (!d.defaut.empty()) {
        etat_partie_->setText("Détail illisible : " + q(d.defaut));
        systeme::signaler("Mes progrès : détail illisible : " + d.defaut);
        etat_partie_->setStyleSheet("color: #da1c1c; font-weight: bold");
        return;
    }
    // Clears the red a previous unreadable round may have left.
    etat_partie_->setStyleSheet("");
    etat_partie_->setText(QString("%1 appuis jugés.").arg(d.ecarts.size()));
    // Reached only when detail() found no fault, so csv_appuis() is given timing that decodes and
    // agrees with the counts.
    export_appuis_->setEnabled(true);

    auto* ligne = new QLineSeries;
    ligne->setName("Temps (ms)");
    ligne->setPointsVisible(true);
    QList<QPointF> pts;
    long long maxt = 0;
    for (std::size_t i = 0; i < d.temps_par_cible.size(); ++i) {
        pts.append(QPointF(double(i + 1), double(d.temps_par_cible[i])));
        maxt = std::max(maxt, d.temps_par_cible[i]);
    }
    ligne->replace(pts);
    t->addSeries(ligne);
    QValueAxis* tx = axe("Cible", 1, double(std::max<std::size_t>(2, d.temps_par_cible.size())));
    tx->setLabelFormat("%d");
    // A longest time of 800 ms gives a top of 890; without any hit the axis runs from 0 to 10.
    QValueAxis* ty = axe("ms", 0, double(maxt) * 1.1 + 10);
    t->addAxis(tx, Qt::AlignBottom);
    t->addAxis(ty, Qt::AlignLeft);
    ligne->attachAxis(tx);
    ligne->attachAxis(ty);
    t->legend()->hide();

    auto* barres = new QBarSet("Cibles touchées");
    QStringList secondes;
    int maxs = 0;
    for (std::size_t i = 0; i < d.touches_par_seconde.size(); ++i) {
        *barres << d.touches_par_seconde[i];
        // The labels count from 1: slot 0, the hits before 1 000 ms, is shown as second 1.
        secondes << QString::number(i + 1);
        maxs = std::max(maxs, d.touches_par_seconde[i]);
    }
    auto* serie = new QBarSeries;
    serie->append(barres);
    s->addSeries(serie);
    auto* sx = new QBarCategoryAxis;
    sx->append(secondes);
    sx->setTitleText("Seconde");
    QValueAxis* sy = axe("Cibles", 0, maxs + 1);
    sy->setLabelFormat("%d");
    s->addAxis(sx, Qt::AlignBottom);
    s->addAxis(sy, Qt::AlignLeft);
    serie->attachAxis(sx);
    serie->attachAxis(sy);
    s->legend()->hide();

    auto* touches = new QScatterSeries;
    touches->setName("Touché");
    touches->setMarkerSize(8);
    touches->setColor(QColor("#0008ff"));
    auto* rates = new QScatterSeries;
    rates->setName("Raté");
    rates->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    // The same 12 pixels as the side of the image made by croix(), which fills the marker as a
    // texture, so each marker shows one whole cross.
    rates->setMarkerSize(12);
    rates->setBrush(croix(QColor("#ff0000")));
    // Hides the rectangle's outline, which leaves only the cross.
    rates->setPen(QColor(Qt::transparent));
    QList<QPointF> pt, pr;
    // The half-width of both axes, at least 60, so the target's centre stays in the middle. An
    // offset of -75 gives 85 and axes from -85 to 85.
    int etendue = 60;
    // Screen y grows downwards and the chart's upwards, hence the sign change: a press 12 pixels
    // above the centre has dy -12 and is drawn at +12.
    for (const auto& ec : d.ecarts) {
        (ec.touche ? pt : pr).append(QPointF(ec.dx, -ec.dy));
        etendue = std::max({etendue, std::abs(ec.dx) + 10, std::abs(ec.dy) + 10});
    }
    touches->replace(pt);
    rates->replace(pr);
    e->addSeries(touches);
    e->addSeries(rates);
    QValueAxis* ex = axe("Écart horizontal (px)", -etendue, etendue);
    QValueAxis* ey = axe("Écart vertical (px, vers le haut)", -etendue, etendue);
    e->addAxis(ex, Qt::AlignBottom);
    e->addAxis(ey, Qt::AlignLeft);
    for (QAbstractSeries* x : e->series()) {
        x->attachAxis(ex);
        x->attachAxis(ey);
    }
}

namespace {

// Returns false both for a cancelled dialog and for a failed write; chemin tells them apart, being
// empty only when the user cancelled. Callers must therefore look at chemin before the result.
bool ecrire_fichier(QWidget* parent, const QString& titre, const QString& propose,
                    const std::string& contenu, QString& chemin) {
    chemin = QFileDialog::getSaveFileName(parent, titre, propose, "CSV (*.csv)");
    if (chemin.isEmpty()) return false;
    QFile f(chemin);
    // Opened without text mode, so the bytes and the CRLF line ends go out as built. A write
    // shorter than the content counts as a failure.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(contenu.data(), static_cast<qint64>(contenu.size())) !=
            static_cast<qint64>(contenu.size()))
        return false;
    return true;
}

} // namespace

void FenetreProgres::exporter_parties() {
    QString chemin;
    // The rounds the window shows: those set aside are not exported either.
    const Progression pr = progression(parties_);
    std::vector<PartieHistorique> lisibles;
    // The same pairing as in completer_parties(), walked forwards: a row is kept when its number
    // is that of the next point awaited.
    std::size_t k = 0;
    for (const auto& p : parties_)
        if (k < pr.points.size() && pr.points[k].numero == p.numero) {
            lisibles.push_back(p);
            ++k;
        }
    // The CSV is built before the dialog opens, so an answer that arrives while the dialog is up
    // does not change what is written.
    const bool ok = ecrire_fichier(this, "Exporter les parties", q(pseudo_) + "-parties.csv",
                                   csv_parties(lisibles), chemin);
    // A cancelled dialog leaves the status line as it was.
    if (chemin.isEmpty()) return;
    dire(ok ? "Parties exportées dans " + chemin : "Export impossible : " + chemin, !ok);
}

void FenetreProgres::exporter_appuis() {
    const int i = choix_partie_->currentIndex();
    if (i < 0) return;
    const std::size_t rang = lignes_partie_[static_cast<std::size_t>(i)];
    // A round still waiting for its timing has no presses to write.
    if (!chronologies_lues_[rang]) return;
    const auto& p = parties_[rang];
    QString chemin;
    const bool ok = ecrire_fichier(this, "Exporter les appuis",
                                   q(pseudo_) + "-partie-" + QString::number(p.numero) + ".csv",
                                   csv_appuis(p), chemin);
    if (chemin.isEmpty()) return;
    dire(ok ? "Appuis exportés dans " + chemin : "Export impossible : " + chemin, !ok);
}
