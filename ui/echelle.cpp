// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/echelle.h"

#include <cmath>

namespace ui {

Echelle echelle_de(double ratio) {
    for (std::int64_t den = 1; den <= 64; ++den) {
        const double num = std::round(ratio * double(den));
        if (num >= 1 && std::abs(num - ratio * double(den)) < 1e-9 * double(den))
            return {std::int64_t(num), den};
    }
    constexpr std::int64_t den = std::int64_t(1) << 20;
    const auto num = std::int64_t(std::llround(ratio * double(den)));
    return {num > 0 ? num : 1, den};
}

std::int64_t pixel_ecran(double logique, double ratio) {
    // X hands presses over in whole screen pixels, or with a fraction that
    // pointer acceleration leaves; either way the pixel is the one below.
    // The product is off by a few ulps at most, far under a millionth.
    return std::int64_t(std::floor(logique * ratio + 1e-6));
}

}  // namespace ui
