// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work that must not compete with a window's first frame for the processor.
#include <functional>

class QWidget;

namespace systeme {

// Runs faire on this thread once the shown window's first frame has been
// painted and sent to the display server, or after half a second if the
// window is not exposed by then (started on another workspace, say).
void apres_premiere_image(QWidget* fenetre, std::function<void()> faire);

}  // namespace systeme
