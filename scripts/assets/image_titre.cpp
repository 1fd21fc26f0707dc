// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the title picture EcranTitre.png: a neon target with a crosshair,
// motion streaks rushing in from the left and a few square targets.
// The picture sits at the right of a black title screen, so its left edge
// fades to pure black. Everything is computed from fixed numbers, so two
// runs give the same file.
//
// Usage: image_titre <output.png>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int largeur = 610;
constexpr int hauteur = 722;
const QPointF centre(332.0, 370.0);

// The targets' outline colour in the game, and the title's red.
const QColor rose(0xd0, 0x5e, 0x82);
const QColor rouge(0xe0, 0x24, 0x30);

// Small fixed-seed generator: std::uniform_* distributions are not
// guaranteed to give the same numbers on every standard library.
struct Hasard {
    std::uint32_t etat;
    double suivant() {
        etat = etat * 1664525u + 1013904223u;
        return (etat >> 8) / double(1u << 24);
    }
    double entre(double a, double b) { return a + (b - a) * suivant(); }
};

// Small square targets flying past: centre, side, length of their trail.
struct Carre { double x, y, cote, trainee; };
const Carre carresVolants[] = {
    {118.0, 92.0, 34.0, 150.0},
    {508.0, 70.0, 26.0, 110.0},
    {86.0, 612.0, 40.0, 170.0},
    {530.0, 650.0, 30.0, 130.0},
};

// A speed line on a square's row would run through it and blur it.
bool surUnCarre(double y) {
    for (const Carre& c : carresVolants)
        if (std::abs(y - c.y) < c.cote) return true;
    return false;
}

QColor avecAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

void fond(QPainter& p) {
    p.fillRect(0, 0, largeur, hauteur, Qt::black);
    QRadialGradient halo(centre, 430.0);
    halo.setColorAt(0.0, QColor(0x3a, 0x12, 0x2c));
    halo.setColorAt(0.45, QColor(0x1c, 0x0a, 0x1a));
    halo.setColorAt(1.0, Qt::black);
    p.fillRect(0, 0, largeur, hauteur, halo);
}

// A faint aiming grid that dies out away from the target.
void grille(QPainter& p) {
    QRadialGradient encre(centre, 400.0);
    encre.setColorAt(0.0, avecAlpha(rose, 46));
    encre.setColorAt(1.0, avecAlpha(rose, 0));
    p.setPen(QPen(QBrush(encre), 1.0));
    for (int x = int(centre.x()) % 38; x < largeur; x += 38)
        p.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, hauteur));
    for (int y = int(centre.y()) % 38; y < hauteur; y += 38)
        p.drawLine(QPointF(0, y + 0.5), QPointF(largeur, y + 0.5));
}

// One streak: transparent at its tail, bright at its head.
void trainee(QPainter& p, QPointF queue, QPointF tete, QColor c, double epaisseur, int alpha) {
    QLinearGradient g(queue, tete);
    g.setColorAt(0.0, avecAlpha(c, 0));
    g.setColorAt(0.8, avecAlpha(c, alpha * 3 / 4));
    g.setColorAt(1.0, avecAlpha(c, alpha));
    p.setPen(QPen(QBrush(g), epaisseur, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(queue, tete);
}

// Speed lines trailing the target: they stop just short of its outer ring,
// as if it had just flown in from the left.
void trainees(QPainter& p) {
    Hasard h{20240611u};
    const QColor teintes[] = {rose, rouge, QColor(0xff, 0xd6, 0xe2)};
    const double bord = 232.0 + 16.0;
    for (int i = 0; i < 30; ++i) {
        const double dy = h.entre(-300.0, 300.0);
        const double longueur = h.entre(110.0, 330.0);
        double tete = std::abs(dy) < bord ? centre.x() - std::sqrt(bord * bord - dy * dy)
                                          : centre.x() - h.entre(40.0, 160.0);
        tete -= h.entre(0.0, 30.0);
        const QColor c = teintes[i % 3];
        const double epaisseur = (i % 3 == 2) ? h.entre(0.8, 1.6) : h.entre(1.4, 4.0);
        const int alpha = int(h.entre(110.0, 220.0));
        const double y = std::round(centre.y() + dy) + 0.5;
        if (surUnCarre(y)) continue;
        trainee(p, QPointF(tete - longueur, y), QPointF(tete, y), c, epaisseur, alpha);
    }
}

// A stroke drawn several times, wide and faint then thin and bright,
// which reads as a glowing neon tube.
void neon(QPainter& p, const QPainterPath& chemin, QColor c, double epaisseur) {
    p.setBrush(Qt::NoBrush);
    for (int k = 4; k >= 1; --k)
        p.strokePath(chemin, QPen(avecAlpha(c, 22 + 8 * (4 - k)), epaisseur + 5.0 * k,
                                  Qt::SolidLine, Qt::RoundCap));
    p.strokePath(chemin, QPen(c, epaisseur, Qt::SolidLine, Qt::RoundCap));
    p.strokePath(chemin, QPen(avecAlpha(QColor(0xff, 0xe8, 0xef), 150), epaisseur * 0.35,
                              Qt::SolidLine, Qt::RoundCap));
}

QPainterPath cercle(double rayon) {
    QPainterPath c;
    c.addEllipse(centre, rayon, rayon);
    return c;
}

void cible(QPainter& p) {
    const double rayons[] = {232.0, 186.0, 140.0, 96.0, 54.0};
    // Ring fills from outside in: dark, crimson, dark, crimson, dark.
    const QColor remplissages[] = {QColor(0x16, 0x09, 0x14), QColor(0x4e, 0x0c, 0x22),
                                   QColor(0x16, 0x09, 0x14), QColor(0x72, 0x12, 0x2e),
                                   QColor(0x1a, 0x0a, 0x16)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        QRadialGradient g(centre - QPointF(rayons[i] * 0.35, rayons[i] * 0.45), rayons[i] * 1.6);
        g.setColorAt(0.0, remplissages[i].lighter(150));
        g.setColorAt(1.0, remplissages[i]);
        p.setBrush(g);
        p.drawEllipse(centre, rayons[i], rayons[i]);
    }
    // Bullseye.
    QRadialGradient coeur(centre - QPointF(6, 8), 26.0);
    coeur.setColorAt(0.0, QColor(0xff, 0x8a, 0x9a));
    coeur.setColorAt(0.5, rouge);
    coeur.setColorAt(1.0, QColor(0x9a, 0x10, 0x20));
    p.setBrush(coeur);
    p.drawEllipse(centre, 22.0, 22.0);

    neon(p, cercle(232.0), rose, 3.0);
    neon(p, cercle(186.0), rouge, 2.0);
    neon(p, cercle(140.0), rose, 2.5);
    neon(p, cercle(96.0), rouge, 2.0);
    neon(p, cercle(54.0), rose, 2.5);
}

void reticule(QPainter& p) {
    const QColor blanc(0xf4, 0xee, 0xf2);
    const double trou = 34.0;
    const double portee = 262.0;
    QPainterPath branches;
    branches.moveTo(centre + QPointF(-portee, 0));
    branches.lineTo(centre + QPointF(-trou, 0));
    branches.moveTo(centre + QPointF(trou, 0));
    branches.lineTo(centre + QPointF(portee, 0));
    branches.moveTo(centre + QPointF(0, -portee));
    branches.lineTo(centre + QPointF(0, -trou));
    branches.moveTo(centre + QPointF(0, trou));
    branches.lineTo(centre + QPointF(0, portee));
    p.strokePath(branches, QPen(avecAlpha(blanc, 60), 6.0, Qt::SolidLine, Qt::FlatCap));
    p.strokePath(branches, QPen(avecAlpha(blanc, 210), 1.6, Qt::SolidLine, Qt::FlatCap));

    // Ticks where the crosshair meets each ring.
    QPainterPath graduations;
    for (double r : {54.0, 96.0, 140.0, 186.0, 232.0}) {
        for (int sens = -1; sens <= 1; sens += 2) {
            graduations.moveTo(centre + QPointF(sens * r, -7));
            graduations.lineTo(centre + QPointF(sens * r, 7));
            graduations.moveTo(centre + QPointF(-7, sens * r));
            graduations.lineTo(centre + QPointF(7, sens * r));
        }
    }
    p.strokePath(graduations, QPen(avecAlpha(blanc, 190), 1.6));

    // Four corner brackets of a sight around the bullseye.
    QPainterPath crochets;
    const double a = 30.0, b = 14.0;
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2) {
            crochets.moveTo(centre + QPointF(sx * a, sy * (a - b)));
            crochets.lineTo(centre + QPointF(sx * a, sy * a));
            crochets.lineTo(centre + QPointF(sx * (a - b), sy * a));
        }
    p.strokePath(crochets, QPen(blanc, 2.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));

    // A short burst around the centre: the moment of the hit.
    QPainterPath eclats;
    for (int k = 0; k < 8; ++k) {
        const double angle = (k * 45.0 + 22.5) * M_PI / 180.0;
        const QPointF u(std::cos(angle), std::sin(angle));
        eclats.moveTo(centre + u * 38.0);
        eclats.lineTo(centre + u * 48.0);
    }
    p.strokePath(eclats, QPen(QColor(0xff, 0xd0, 0xd8), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xf4, 0xf6));
    p.drawEllipse(centre, 3.2, 3.2);
}

// The game's own targets are squares outlined in pink; a few fly past.
void carres(QPainter& p) {
    for (const Carre& c : carresVolants) {
        for (int k = -1; k <= 1; ++k) {
            const double y = c.y + k * c.cote * 0.3;
            trainee(p, QPointF(c.x - c.cote / 2 - c.trainee * (k == 0 ? 1.0 : 0.65), y),
                    QPointF(c.x - c.cote / 2 - 4, y), rose, k == 0 ? 2.4 : 1.2, 150);
        }
        QPainterPath bord;
        bord.addRect(QRectF(c.x - c.cote / 2, c.y - c.cote / 2, c.cote, c.cote));
        p.fillPath(bord, QColor(0x12, 0x08, 0x10));
        neon(p, bord, rose, 2.4);
    }
}

// Darkens the corners and blends the left edge into the black screen.
void fondus(QPainter& p) {
    QRadialGradient vignette(centre, 520.0);
    vignette.setColorAt(0.0, QColor(0, 0, 0, 0));
    vignette.setColorAt(0.7, QColor(0, 0, 0, 40));
    vignette.setColorAt(1.0, QColor(0, 0, 0, 200));
    p.fillRect(0, 0, largeur, hauteur, vignette);

    QLinearGradient gauche(0, 0, 170, 0);
    gauche.setColorAt(0.0, QColor(0, 0, 0, 255));
    gauche.setColorAt(0.15, QColor(0, 0, 0, 235));
    gauche.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.fillRect(0, 0, 170, hauteur, gauche);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    QImage image(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        fond(p);
        grille(p);
        trainees(p);
        cible(p);
        reticule(p);
        carres(p);
        fondus(p);
    }
    // Opaque RGB: the picture has nothing to show through.
    const QImage opaque = image.convertToFormat(QImage::Format_RGB888);
    if (!opaque.save(QString::fromLocal8Bit(argv[1]), "PNG", 0)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
