#pragma once
// Fonts written as the screen tables write them: "Arial 50 bold underline",
// "Impact 40", "arial 20". Parsed here and nowhere else.
#include <QFont>
#include <string_view>

namespace ui {

// Family words, then the size in points, then any of bold, italic,
// underline, overstrike. "Impact" is mapped to a condensed bold face that
// Debian ships, because fontconfig otherwise picks a dingbat font for it.
QFont police(std::string_view description);

}  // namespace ui
