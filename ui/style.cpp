// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace ui {

namespace {

// The game's colours for every role of the widgets it does not colour
// itself: Qt's plain light palette, written out. Asked for its own palette,
// Fusion follows the desktop's light or dark scheme.
struct Teinte {
    QPalette::ColorRole role;
    QRgb active, inactive_, desactive;
};
constexpr Teinte teintes[] = {
    {QPalette::WindowText, 0xff000000, 0xff000000, 0xffbebebe},
    {QPalette::Button, 0xffefefef, 0xffefefef, 0xffefefef},
    {QPalette::Light, 0xffffffff, 0xffffffff, 0xffffffff},
    {QPalette::Midlight, 0xffcacaca, 0xffcacaca, 0xffcacaca},
    {QPalette::Dark, 0xff9f9f9f, 0xff9f9f9f, 0xffbebebe},
    {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8, 0xffb8b8b8},
    {QPalette::Text, 0xff000000, 0xff000000, 0xffbebebe},
    {QPalette::BrightText, 0xffffffff, 0xffffffff, 0xffffffff},
    {QPalette::ButtonText, 0xff000000, 0xff000000, 0xffbebebe},
    {QPalette::Base, 0xffffffff, 0xffffffff, 0xffefefef},
    {QPalette::Window, 0xffefefef, 0xffefefef, 0xffefefef},
    {QPalette::Shadow, 0xff767676, 0xff767676, 0xffb1b1b1},
    {QPalette::Highlight, 0xff308cc6, 0xff308cc6, 0xff919191},
    {QPalette::HighlightedText, 0xffffffff, 0xffffffff, 0xffffffff},
    {QPalette::Link, 0xff0000ff, 0xff0000ff, 0xff0000ff},
    {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff, 0xffff00ff},
    {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7, 0xfff7f7f7},
    {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc, 0xffffffdc},
    {QPalette::ToolTipText, 0xff000000, 0xff000000, 0xff000000},
    {QPalette::PlaceholderText, 0x80000000, 0x80000000, 0x80000000},
};

QPalette palette_du_jeu() {
    QPalette p;
    for (const Teinte& t : teintes) {
        p.setColor(QPalette::Active, t.role, QColor::fromRgba(t.active));
        p.setColor(QPalette::Inactive, t.role, QColor::fromRgba(t.inactive_));
        p.setColor(QPalette::Disabled, t.role, QColor::fromRgba(t.desactive));
    }
    return p;
}

}  // namespace

void preparer_apparence() { QGuiApplication::setDesktopSettingsAware(false); }

void fixer_apparence() {
    // Set by the program, the style wins over QT_STYLE_OVERRIDE, which Qt
    // only reads to choose the first one.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(palette_du_jeu());
}

}  // namespace ui
