// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's look is its own: the same buttons, scroll bars and colours
// whatever the player's desktop says (QT_STYLE_OVERRIDE, a dark theme passed
// through Qt's platform theme). Scaling for a high-density screen stays the
// desktop's choice.

namespace ui {

// Before the QApplication exists: the desktop's palette and fonts are not
// taken.
void preparer_apparence();

// Once it exists: Fusion and Fusion's own palette, whatever was asked.
void fixer_apparence();

}  // namespace ui
