// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: a bare Qt window that opens and paints, and
// nothing else. Prints the monotonic clock, in nanoseconds, once its first
// paint is done. With --texte it also draws one word, which is enough to make
// Qt read the system's font configuration: the cost any window with text pays.
// With --titre it shows what the title screen shows on its first frame: the
// title picture read from EcranTitre.png in the working directory, the title
// and the four button words, in the faces the game draws them with.
#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

long long maintenant_ns() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

enum class Contenu { rien, texte, titre };

QFont etroite(int points, bool italique) {
    QFont f("Liberation Sans Narrow", points);
    f.setBold(true);
    f.setItalic(italique);
    return f;
}

class Fenetre : public QWidget {
public:
    explicit Fenetre(Contenu contenu) : contenu_(contenu) {
        if (contenu_ == Contenu::titre) image_.load("EcranTitre.png");
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (contenu_ == Contenu::titre) {
            p.drawPixmap(670, -2, image_);
            p.setPen(Qt::red);
            p.setFont(etroite(80, true));
            p.drawText(20, 100, "Zentiro");
            p.setFont(etroite(40, false));
            p.setPen(Qt::black);
            int y = 170;
            for (const char* mot : {"Jouer", "Classement", "Crédits", "Quitter le jeu"}) {
                p.fillRect(50, y, 296, 68, Qt::white);
                p.drawText(QRect(50, y, 296, 68), Qt::AlignCenter, QString::fromUtf8(mot));
                y += 114;
            }
        } else if (contenu_ == Contenu::texte) {
            p.setPen(Qt::red);
            p.drawText(20, 80, "Zentiro");
        }
        // The title stays on screen for whoever times it from outside.
        if (peinte_ || contenu_ == Contenu::titre) return;
        peinte_ = true;
        // The next turn of the loop comes once the painted frame is out.
        QTimer::singleShot(0, this, [] {
            std::printf("%lld\n", maintenant_ns());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }

private:
    Contenu contenu_;
    QPixmap image_;
    bool peinte_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString option = argc > 1 ? QString(argv[1]) : QString();
    Fenetre f(option == "--texte" ? Contenu::texte
              : option == "--titre" ? Contenu::titre
                                    : Contenu::rien);
    f.setWindowTitle("Zentiro");
    f.setFixedSize(1280, 720);
    f.show();
    return QApplication::exec();
}
