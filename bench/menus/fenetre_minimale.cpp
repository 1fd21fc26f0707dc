// The yardstick for start-up: a bare Qt window that opens and paints, and
// nothing else. Prints the monotonic clock, in nanoseconds, once its first
// paint is done. With --texte it also draws one word, which is enough to make
// Qt read the system's font configuration: the cost any window with text pays.
#include <QApplication>
#include <QPainter>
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

class Fenetre : public QWidget {
public:
    explicit Fenetre(bool texte) : texte_(texte) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (texte_) {
            p.setPen(Qt::red);
            p.drawText(20, 80, "Zentiro");
        }
        if (peinte_) return;
        peinte_ = true;
        // The next turn of the loop comes once the painted frame is out.
        QTimer::singleShot(0, this, [] {
            std::printf("%lld\n", maintenant_ns());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }

private:
    bool texte_;
    bool peinte_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Fenetre f(argc > 1 && QString(argv[1]) == "--texte");
    f.setWindowTitle("Zentiro");
    f.setFixedSize(1280, 720);
    f.show();
    return QApplication::exec();
}
