// Golden-image checks: a surface is compared with a reviewed PNG in tests/golden. A missing
// reference is written and the check fails until someone has looked at it and committed it; a
// mismatch writes NAME-ACTUAL.png beside the reference, which a later pass removes again.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/surface.h"

namespace test_support {

std::string GoldenPath(const std::string& name);
::testing::AssertionResult MatchesGolden(const std::string& name,
                                         const platform::gdi::Surface& actual);

}  // namespace test_support
