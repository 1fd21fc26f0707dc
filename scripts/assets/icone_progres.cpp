// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the icon of "Mes progrès" at one size: the game's dark rounded tile
// with a rising line of rounds in the game's green, its best point ringed in
// the target's pink. Strokes stay at least about one pixel wide at small
// sizes. Fixed numbers only: two runs give the same file.
//
// Usage: icone_progres <size> <output.png>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage : icone_progres TAILLE SORTIE.png\n");
        return 2;
    }
    const int taille = std::atoi(argv[1]);
    QImage img(taille, taille, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(taille / 256.0, taille / 256.0);
    const double px = 256.0 / taille;
    auto trait = [&](double unites, double pixels) { return std::max(unites, pixels * px); };

    const double marge = taille <= 24 ? 0.5 * px : 8.0;
    QRadialGradient halo(QPointF(128, 128), 170.0);
    halo.setColorAt(0.0, QColor(0x4a, 0x16, 0x36));
    halo.setColorAt(0.6, QColor(0x1c, 0x0a, 0x1a));
    halo.setColorAt(1.0, QColor(0x10, 0x06, 0x10));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawRoundedRect(QRectF(marge, marge, 256 - 2 * marge, 256 - 2 * marge),
                      taille <= 24 ? 3 * px : 44, taille <= 24 ? 3 * px : 44);

    // The axes, only where they stay readable.
    if (taille >= 32) {
        p.setPen(QPen(QColor(0xf4, 0xee, 0xf2, 160), trait(6, 1), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(48, 52), QPointF(48, 208));
        p.drawLine(QPointF(48, 208), QPointF(212, 208));
    }
    // Scores rising with practice, with one bad round on the way.
    const QPointF points[] = {{56, 188}, {88, 160}, {116, 172}, {148, 120}, {178, 100}, {206, 64}};
    QPainterPath courbe(points[0]);
    for (const QPointF& q : points) courbe.lineTo(q);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x39, 0xd9, 0x32), trait(16, 2), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPath(courbe);
    // The best round, ringed like a target.
    p.setPen(QPen(QColor(0xd0, 0x5e, 0x82), trait(10, 1.5)));
    p.drawEllipse(points[5], 26, 26);
    p.end();
    return img.save(argv[2]) ? 0 : 1;
}
