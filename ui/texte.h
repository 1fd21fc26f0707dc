// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Game texts are UTF-8 std::string (names, figures); widgets want QString.
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace ui {

inline QString qtexte(const std::string& s) { return QString::fromStdString(s); }

// A stored text as a list or a table cell shows it: its first 1,000 bytes
// at most, cut between two characters. A cell shows far fewer, cut by its
// edge, so what is drawn is the same; but Qt lays out the whole of what it
// is given for every paint, and a name of 50 MB put in a store froze the
// window for most of a minute and took gigabytes.
inline QString qtexte_cellule(std::string_view s) {
    constexpr std::size_t montre = 1000;
    if (s.size() > montre) {
        std::size_t n = montre;
        while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
        s = s.substr(0, n);
    }
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace ui
