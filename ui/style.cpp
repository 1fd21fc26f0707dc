#include "ui/style.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace ui {

void preparer_apparence() { QGuiApplication::setDesktopSettingsAware(false); }

void fixer_apparence() {
    // Set by the program, the style wins over QT_STYLE_OVERRIDE, which Qt
    // only reads to choose the first one.
    QStyle* s = QStyleFactory::create("Fusion");
    QApplication::setStyle(s);
    QApplication::setPalette(s->standardPalette());
}

}  // namespace ui
