// SPDX-License-Identifier: GPL-3.0-or-later
#include "progres/fenetre_salle.h"

#include "store/historique.h"
#include "store/valeur.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <sys/stat.h>

namespace {

QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A name as the game prints it: controls and bytes that are not UTF-8
// shown as escapes, never acted on.
QString nom_lisible(const std::string& s) { return q(echapper(s)); }

QString score(double s) { return QString::number(s, 'f', 1); }

// "16:30" in local time, from the history's UTC moment.
QString heure(const std::string& moment) {
    const QDateTime t = QDateTime::fromString(q(moment), Qt::ISODateWithMs);
    return t.isValid() ? t.toLocalTime().toString("HH:mm") : QString();
}

QLabel* etiquette(const QString& texte, const QString& style = {}) {
    auto* l = new QLabel(texte);
    l->setTextFormat(Qt::PlainText);
    if (!style.isEmpty()) l->setStyleSheet(style);
    return l;
}

// A line's cell, added to a board already on screen: shown at once (a
// widget added to a visible one stays hidden otherwise).
void poser(QGridLayout* g, QLabel* l, int ligne, int colonne, Qt::Alignment a = {}) {
    g->addWidget(l, ligne, colonne, a);
    l->show();
}

void vider(QGridLayout* g) {
    while (QLayoutItem* i = g->takeAt(0)) {
        delete i->widget();
        delete i;
    }
}

const char* const style_suspecte = "color: #ff9f1c";
const char* const style_rayee = "color: #8a8a8a";

// What follows a flagged or struck round on the board.
QString marque(const PartieSalle& p) {
    if (p.rayee) return "rayée";
    if (p.plausible == 0) return "⚠ suspecte";
    return {};
}

QString style_de(const PartieSalle& p) {
    if (p.rayee) return style_rayee;
    if (p.plausible == 0) return style_suspecte;
    return {};
}

// The size and date of the history and of its write-ahead log, where a
// round lands first.
std::string signature(const std::string& chemin) {
    std::string s;
    for (const std::string& c : {chemin, chemin + "-wal"}) {
        struct stat st;
        if (stat(c.c_str(), &st) == 0)
            s += std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
                 std::to_string(st.st_mtim.tv_nsec) + ";";
        else
            s += "-;";
    }
    return s;
}

} // namespace

FenetreSalle::FenetreSalle(const std::string& connexion, const std::string& chemin,
                           const std::string& depuis, const QString& libelle)
    : chemin_(chemin), depuis_(depuis) {
    setWindowTitle("Mes progrès : la salle");
    // Read from the back of a room: 40 px letters on a 1080-line screen,
    // in proportion on others.
    const QScreen* ecran = QGuiApplication::primaryScreen();
    const int hauteur = ecran ? ecran->geometry().height() : 1080;
    // The whole screen even where no window manager honours the full
    // screen request (a projector's kiosk session).
    if (ecran) setGeometry(ecran->geometry());
    // One sheet for the whole board, so each line's own colour keeps the
    // size and the dark background.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString("QWidget { background: #101820; color: #f2f2f2; font-size: %1px; }")
                      .arg(std::max(16, hauteur * 40 / 1080)));

    auto* tout = new QVBoxLayout(this);
    tout->setContentsMargins(hauteur / 30, hauteur / 40, hauteur / 30, hauteur / 40);
    auto* titre = etiquette("Séance depuis " + libelle, "color: #4fc3f7; font-weight: bold");
    tout->addWidget(titre);
    auto* colonnes = new QHBoxLayout;
    tout->addLayout(colonnes, 1);
    auto* gauche = new QVBoxLayout;
    auto* droite = new QVBoxLayout;
    colonnes->addLayout(gauche, 3);
    colonnes->addSpacing(hauteur / 20);
    colonnes->addLayout(droite, 2);
    gauche->addWidget(etiquette("Les dix meilleurs", "font-weight: bold"));
    meilleures_ = new QGridLayout;
    gauche->addLayout(meilleures_);
    gauche->addStretch(1);
    droite->addWidget(etiquette("Dernières parties", "font-weight: bold"));
    dernieres_ = new QGridLayout;
    droite->addLayout(dernieres_);
    droite->addStretch(1);
    etat_ = etiquette({}, "color: #da1c1c; font-weight: bold");
    etat_->setWordWrap(true);
    tout->addWidget(etat_);

    if (connexion.empty()) {
        // A round lands in the write-ahead log first, so the folder is
        // watched as well as the file (the log comes and goes), and a
        // short look every fifth of a second catches what a watch misses
        // or sees too early.
        guet_ = new QFileSystemWatcher(this);
        const QString c = q(chemin_);
        guet_->addPath(QFileInfo(c).absolutePath());
        connect(guet_, &QFileSystemWatcher::directoryChanged, this, [this] { relire_fichier(); });
        connect(guet_, &QFileSystemWatcher::fileChanged, this, [this] { relire_fichier(); });
        releve_ = new QTimer(this);
        releve_->setInterval(200);
        connect(releve_, &QTimer::timeout, this, [this] {
            // The files' dates change as the round is written, a moment
            // before the reader can see it: the file's own version decides.
            if (fichier_ ? version_fichier(fichier_->db()) != version_ : signature(chemin_) != signature_)
                relire_fichier();
        });
        releve_->start();
        QTimer::singleShot(0, this, [this] { relire_fichier(); });
    } else {
        QPointer<FenetreSalle> moi(this);
        ecoute_ = std::make_unique<EcouteSalle>(
            connexion, depuis_,
            [moi](std::vector<PartieSalle> p) {
                QMetaObject::invokeMethod(qApp, [moi, p = std::move(p)] {
                    if (moi) moi->montrer(p);
                }, Qt::QueuedConnection);
            },
            [moi](std::string e) {
                QMetaObject::invokeMethod(qApp, [moi, e = std::move(e)] {
                    if (moi) moi->dire(q(e));
                }, Qt::QueuedConnection);
            });
    }
}

FenetreSalle::~FenetreSalle() = default;

void FenetreSalle::keyPressEvent(QKeyEvent* e) {
    // Échap or Q leaves the room's board, as a slideshow.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Q) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void FenetreSalle::closeEvent(QCloseEvent* e) {
    // Every wait on the server ends here, before the window goes.
    ecoute_.reset();
    if (releve_) releve_->stop();
    e->accept();
}

void FenetreSalle::relire_fichier() {
    const std::string s = signature(chemin_);
    if (guet_ && guet_->files().isEmpty()) {
        for (const std::string& c : {chemin_, chemin_ + "-wal"}) {
            struct stat st;
            if (stat(c.c_str(), &st) == 0) guet_->addPath(q(c));
        }
    }
    try {
        if (!fichier_) {
            struct stat st;
            if (stat(chemin_.c_str(), &st) != 0) {
                // No round kept yet on this machine: an empty board.
                signature_ = s;
                montrer({});
                return;
            }
            fichier_ = std::make_unique<HistoriqueFichier>(chemin_, true);
        }
        // Taken before the reading: a commit in between is read next time.
        version_ = version_fichier(fichier_->db());
        auto parties = lire_salle_fichier(fichier_->db(), depuis_);
        signature_ = s;
        dire({});
        montrer(parties);
    } catch (const std::exception& e) {
        signature_ = s;
        fichier_.reset();
        dire(q(e.what()));
    }
}

void FenetreSalle::dire(const QString& ligne) { etat_->setText(ligne); }

void FenetreSalle::montrer(const std::vector<PartieSalle>& parties) {
    const TableauSalle t = classer_salle(parties);
    vider(meilleures_);
    vider(dernieres_);
    if (t.meilleures.empty())
        poser(meilleures_, etiquette("Aucune partie pour l'instant"), 0, 0);
    for (std::size_t i = 0; i < t.meilleures.size(); ++i) {
        const PartieSalle& p = t.meilleures[i];
        const QString st = style_de(p);
        const int r = static_cast<int>(i);
        poser(meilleures_, etiquette(QString::number(i + 1) + ".", st), r, 0, Qt::AlignRight);
        poser(meilleures_, etiquette(nom_lisible(p.pseudo), st), r, 1);
        poser(meilleures_, etiquette(score(p.score), st), r, 2, Qt::AlignRight);
        poser(meilleures_, etiquette(marque(p), st), r, 3);
    }
    meilleures_->setColumnStretch(1, 1);
    for (std::size_t i = 0; i < t.dernieres.size(); ++i) {
        const PartieSalle& p = t.dernieres[i];
        const QString st = style_de(p);
        const int r = static_cast<int>(i);
        poser(dernieres_, etiquette(heure(p.moment), st), r, 0);
        poser(dernieres_, etiquette(nom_lisible(p.pseudo), st), r, 1);
        poser(dernieres_, etiquette(score(p.score), st), r, 2, Qt::AlignRight);
        poser(dernieres_, etiquette(marque(p).isEmpty() ? QString() : "⚠", st), r, 3);
    }
    dernieres_->setColumnStretch(1, 1);
    if (t.derniere != montree_) {
        montree_ = t.derniere;
        // Drawn now rather than at the next pass of the loop, so the line
        // below follows what the room sees.
        repaint();
        std::printf("salle : partie %lld affichée\n", t.derniere);
        std::fflush(stdout);
    }
}
