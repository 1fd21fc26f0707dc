// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Capturing what the game prints. The prints are written by a thread of
// their own: what was printed before the capture is waited for before it
// starts, and what was printed during it, before it is read.
#include "systeme/diag.h"

#include <gtest/gtest.h>

#include <string>

namespace essai {

inline void capturer_sortie() {
    EXPECT_TRUE(systeme::vider_traces());
    testing::internal::CaptureStdout();
}

inline void capturer_erreurs() {
    EXPECT_TRUE(systeme::vider_traces());
    testing::internal::CaptureStderr();
}

inline std::string sortie_capturee() {
    EXPECT_TRUE(systeme::vider_traces());
    return testing::internal::GetCapturedStdout();
}

inline std::string erreurs_capturees() {
    EXPECT_TRUE(systeme::vider_traces());
    return testing::internal::GetCapturedStderr();
}

}  // namespace essai
