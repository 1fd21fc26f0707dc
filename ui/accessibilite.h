// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What assistive technology (a screen reader, through AT-SPI) sees of the
// window: only what is on show, and the canvases' texts and named items.

namespace ui {

// Installs the game's accessible interfaces, once, before the window is
// made:
// - the window and the panels list only their children on show that no
//   later panel covers whole: the hidden screens, and the play canvas under
//   the panels, are left out;
// - a canvas lists its texts (as static texts) and its named items (as
//   graphics), at their place on the screen.
void installer_accessibilite();

}  // namespace ui
