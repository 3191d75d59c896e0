/*
 * Compares a drawn surface with the PNG stored under its name and turns the outcome into a gtest
 * result, leaving files behind for a person to look at when it fails.
 */
#include "tests/support/golden_image.h"

#include <cstdio>
#include <filesystem>

namespace test_support {

std::string GoldenPath(const std::string& name) {
  return std::string(OVAMETRIC_SOURCE_DIR) + "/tests/golden/" + name + ".png";
}

::testing::AssertionResult MatchesGolden(const std::string& name,
                                         const platform::gdi::Surface& actual) {
  const std::string path = GoldenPath(name);
  const std::string actualPath =
      std::string(OVAMETRIC_SOURCE_DIR) + "/tests/golden/" + name + "-ACTUAL.png";
  platform::gdi::Surface expected;
  // A false from ReadPng, whatever its cause, is handled as a missing reference.
  if (!platform::gdi::ReadPng(path, &expected)) {
    platform::gdi::WritePng(actual, path);
    return ::testing::AssertionFailure()
           << "no reference image; wrote " << path << ": look at it and commit it if it is right";
  }
  // The sizes are compared as well as the pixels, since a plain 2x3 and a plain 3x2 surface hold
  // equal pixel lists.
  if (expected.width == actual.width && expected.height == actual.height &&
      expected.pixels == actual.pixels) {
    std::error_code ignored;
    std::filesystem::remove(actualPath, ignored);
    return ::testing::AssertionSuccess();
  }
  platform::gdi::WritePng(actual, actualPath);
  int differing = 0;
  int firstX = -1;
  int firstY = -1;
  // Pixels are compared one by one just for equal sizes; otherwise the same x and y could lie
  // outside one surface.
  if (expected.width == actual.width && expected.height == actual.height) {
    for (int y = 0; y < actual.height; ++y) {
      for (int x = 0; x < actual.width; ++x) {
        if (expected.At(x, y) != actual.At(x, y)) {
          // The old value is 0 at the first mismatch alone, so the position kept is the leftmost
          // one in the topmost differing row.
          if (differing++ == 0) {
            firstX = x;
            firstY = y;
          }
        }
      }
    }
  }
  auto failure = ::testing::AssertionFailure();
  failure << name << " differs from its reference (" << expected.width << "x" << expected.height
          << " expected, " << actual.width << "x" << actual.height << " drawn";
  if (differing > 0)
    failure << "; " << differing << " pixels differ, the first at (" << firstX << ", " << firstY
            << ")";
  failure << "); wrote " << actualPath;
  return failure;
}

}  // namespace test_support
