// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the menu icon at one size: the title picture's neon target on a dark
// rounded tile, with a pink square target flying in at large sizes.
// A desktop shows icons from 16 to 256 pixels, and thin glowing rings turn
// to mud when merely scaled down, so the drawing drops detail as it shrinks
// and keeps every stroke at least about one pixel wide.
// Everything is computed from fixed numbers, so two runs give the same file.
//
// Usage: icone <size> <output.png>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The title picture's colours: target outline pink, title red, dark crimson.
const QColor rose(0xd0, 0x5e, 0x82);
const QColor rouge(0xe0, 0x24, 0x30);
const QColor blanc(0xf4, 0xee, 0xf2);

QColor avecAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

// The drawing is laid out on a 256-unit square; `px` is one pixel of the
// output in those units, so strokes can be kept visible at small sizes.
struct Icone {
    double taille;
    double px;
    QPointF centre{128.0, 128.0};

    double trait(double unites, double pixelsMin) const {
        return std::max(unites, pixelsMin * px);
    }

    void tuile(QPainter& p) const {
        const double marge = taille <= 24 ? 0.5 * px : 8.0;
        const QRectF bord(marge, marge, 256.0 - 2 * marge, 256.0 - 2 * marge);
        const double arrondi = taille <= 24 ? 3.0 * px : 44.0;
        QRadialGradient halo(centre, 170.0);
        halo.setColorAt(0.0, QColor(0x4a, 0x16, 0x36));
        halo.setColorAt(0.6, QColor(0x1c, 0x0a, 0x1a));
        halo.setColorAt(1.0, QColor(0x0c, 0x04, 0x0a));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawRoundedRect(bord, arrondi, arrondi);
        if (taille >= 32) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(avecAlpha(rose, 150), trait(3.0, 1.0)));
            p.drawRoundedRect(bord.adjusted(1.5, 1.5, -1.5, -1.5), arrondi - 1.5, arrondi - 1.5);
        }
    }

    // A ring drawn wide and faint then narrow and bright: a neon tube.
    // Small icons have no room for the glow.
    void anneau(QPainter& p, double rayon, QColor c, double epaisseur) const {
        p.setBrush(Qt::NoBrush);
        if (taille >= 48) {
            for (int k = 3; k >= 1; --k) {
                p.setPen(QPen(avecAlpha(c, 30 + 10 * (3 - k)), epaisseur + 4.0 * k));
                p.drawEllipse(centre, rayon, rayon);
            }
        }
        p.setPen(QPen(c, trait(epaisseur, 1.0)));
        p.drawEllipse(centre, rayon, rayon);
    }

    void cible(QPainter& p) const {
        // Dark crimson fill under the rings, lighter towards the top-left.
        QRadialGradient fond(centre - QPointF(30, 36), 150.0);
        fond.setColorAt(0.0, QColor(0x72, 0x12, 0x2e));
        fond.setColorAt(1.0, QColor(0x2a, 0x08, 0x18));
        p.setPen(Qt::NoPen);
        p.setBrush(fond);
        p.drawEllipse(centre, 92.0, 92.0);

        if (taille <= 24) {
            anneau(p, 92.0, rose, 28.0);
        } else {
            anneau(p, 92.0, rose, taille >= 64 ? 7.0 : 12.0);
            anneau(p, 66.0, rouge, taille >= 64 ? 5.0 : 9.0);
            anneau(p, 40.0, rose, taille >= 64 ? 6.0 : 10.0);
        }

        QRadialGradient coeur(centre - QPointF(4, 5), 22.0);
        coeur.setColorAt(0.0, QColor(0xff, 0x8a, 0x9a));
        coeur.setColorAt(0.6, rouge);
        coeur.setColorAt(1.0, QColor(0x9a, 0x10, 0x20));
        p.setPen(Qt::NoPen);
        p.setBrush(coeur);
        const double r = taille <= 24 ? 36.0 : 18.0;
        p.drawEllipse(centre, r, r);
    }

    void reticule(QPainter& p) const {
        // Small icons keep only the ticks across the ring, clear of the bullseye.
        const double trou = taille <= 24 ? 62.0 : 26.0;
        const double portee = taille <= 24 ? 122.0 : 110.0;
        QPainterPath branches;
        for (const QPointF u : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)}) {
            branches.moveTo(centre + u * portee);
            branches.lineTo(centre + u * trou);
        }
        if (taille >= 48)
            p.strokePath(branches, QPen(avecAlpha(blanc, 60), 10.0, Qt::SolidLine, Qt::FlatCap));
        const double epaisseur = taille <= 24 ? trait(10.0, 1.0) : trait(3.5, 1.0);
        p.strokePath(branches, QPen(avecAlpha(blanc, 225), epaisseur, Qt::SolidLine, Qt::FlatCap));
    }

    // The game's own target, a pink-outlined square, flying in from the left
    // at the top-left corner, with its speed streak.
    void carre(QPainter& p) const {
        const QRectF c(34.0, 30.0, 46.0, 46.0);
        QLinearGradient g(QPointF(0, 0), c.topLeft() + QPointF(-2, 0));
        g.setColorAt(0.0, avecAlpha(rose, 0));
        g.setColorAt(1.0, avecAlpha(rose, 200));
        p.setPen(QPen(QBrush(g), trait(4.0, 1.0), Qt::SolidLine, Qt::RoundCap));
        for (double y : {c.top() + 10.0, c.center().y(), c.bottom() - 10.0})
            p.drawLine(QPointF(14.0, y), QPointF(c.left() - 4.0, y));
        p.setBrush(QColor(0x12, 0x08, 0x10));
        if (taille >= 128) {
            p.setPen(QPen(avecAlpha(rose, 60), 12.0));
            p.drawRect(c);
        }
        p.setPen(QPen(rose, trait(5.0, 1.0)));
        p.drawRect(c);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int taille = argc == 3 ? std::atoi(argv[1]) : 0;
    if (taille < 16 || taille > 1024) {
        std::fprintf(stderr, "usage: %s <size 16..1024> <output.png>\n", argv[0]);
        return 2;
    }
    QImage image(taille, taille, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(taille / 256.0, taille / 256.0);
        const Icone icone{double(taille), 256.0 / taille};
        icone.tuile(p);
        icone.cible(p);
        icone.reticule(p);
        if (taille >= 48) icone.carre(p);
    }
    const QImage sortie = image.convertToFormat(QImage::Format_ARGB32);
    if (!sortie.save(QString::fromLocal8Bit(argv[2]), "PNG", 0)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
