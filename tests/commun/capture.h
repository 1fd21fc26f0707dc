#pragma once
// What the game printed since CaptureStdout/CaptureStderr. The prints are
// written by a thread of their own: they are waited for before reading.
#include "ui/diag.h"

#include <gtest/gtest.h>

#include <string>

namespace essai {

inline std::string sortie_capturee() {
    EXPECT_TRUE(ui::vider_traces());
    return testing::internal::GetCapturedStdout();
}

inline std::string erreurs_capturees() {
    EXPECT_TRUE(ui::vider_traces());
    return testing::internal::GetCapturedStderr();
}

}  // namespace essai
