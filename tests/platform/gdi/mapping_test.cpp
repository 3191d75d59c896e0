// Mapping modes: LPtoDP and DPtoLP with odd extents, negative results and halves rounded away
// from zero, the getters and the 16-bit forms.
#include <gtest/gtest.h>

#include "tests/support/tiny_canvas.h"

namespace {

using test_support::TinyCanvas;

// Checks the conversion between logical and device coordinates, mostly from tables. A device
// coordinate is (logical - windowOrg) * viewportExt / windowExt + viewportOrg, for x and y apart;
// DPtoLP swaps the two sides. Each table row is set on a fresh context by Apply and then checked
// by ExpectConversion. The other tests cover the setters' answers, MulDiv's rounding and a fill
// drawn through a mapping.
struct Mapping {
  POINT windowOrg;
  SIZE windowExt;
  POINT viewportOrg;
  SIZE viewportExt;
};

void Apply(HDC dc, const Mapping& m) {
  // The mode must come first: outside MM_ANISOTROPIC the extents set below would have no effect.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrgEx(dc, m.windowOrg.x, m.windowOrg.y, nullptr);
  SetWindowExtEx(dc, m.windowExt.cx, m.windowExt.cy, nullptr);
  SetViewportOrgEx(dc, m.viewportOrg.x, m.viewportOrg.y, nullptr);
  SetViewportExtEx(dc, m.viewportExt.cx, m.viewportExt.cy, nullptr);
}

// Compares with the caller's line on failure.
void ExpectConversion(HDC dc, BOOL (*convert)(HDC, POINT*, int), POINT in, POINT expected,
                      int line) {
  // The conversion overwrites the point in place, so it works on a copy and the input stays
  // available for the messages.
  POINT p = in;
  // A failed ASSERT returns from this helper only; the caller's loop goes on with the next case.
  ASSERT_TRUE(convert(dc, &p, 1));
  EXPECT_EQ(p.x, expected.x) << "line " << line << ": x of (" << in.x << ", " << in.y << ")";
  EXPECT_EQ(p.y, expected.y) << "line " << line << ": y of (" << in.x << ", " << in.y << ")";
}

// The line is each row's own __LINE__, since a failure is otherwise reported at the shared helper
// and would not tell which row it was.
struct ConversionCase {
  Mapping mapping;
  POINT in;
  POINT out;
  int line;
};

TEST(LPtoDP, ScalesWithRoundingHalvesAwayFromZero) {
  // Worked for the point (6, 0): x = (6 - 5) * -6 / 3 + 10 = 8 and y = (0 + 2) * 9 / 3 + 20 = 26.
  // Plain integer division would cut -1.67 to -1 in the first row, where -2 is expected.
  const ConversionCase cases[] = {
      {{{0, 0}, {7, 3}, {0, 0}, {10, -5}}, {1, 1}, {1, -2}, __LINE__},      // 1.43, -1.67
      {{{0, 0}, {7, 3}, {0, 0}, {10, -5}}, {-3, 2}, {-4, -3}, __LINE__},    // -4.29, -3.33
      {{{0, 0}, {2, 2}, {0, 0}, {1, 1}}, {1, -1}, {1, -1}, __LINE__},       // 0.5, -0.5
      {{{0, 0}, {2, 2}, {0, 0}, {1, 1}}, {3, -3}, {2, -2}, __LINE__},       // 1.5, -1.5
      {{{5, -2}, {3, 3}, {10, 20}, {-6, 9}}, {5, -2}, {10, 20}, __LINE__},  // origin to origin
      {{{5, -2}, {3, 3}, {10, 20}, {-6, 9}}, {6, 0}, {8, 26}, __LINE__},
      // The chart: 100 MB plus a 72-pixel margin across 456 pixels, three rows of 20 over 240.
      {{{0, 0}, {172, 60}, {72, 0}, {384, 240}}, {0, 16}, {72, 64}, __LINE__},
      {{{0, 0}, {172, 60}, {72, 0}, {384, 240}}, {100, 36}, {295, 144}, __LINE__},
      {{{0, 0}, {172, 60}, {72, 0}, {384, 240}}, {-24, 8}, {18, 32}, __LINE__},
  };
  for (const ConversionCase& c : cases) {
    TinyCanvas canvas(1, 1);
    Apply(canvas.dc, c.mapping);
    ExpectConversion(canvas.dc, LPtoDP, c.in, c.out, c.line);
  }
}

TEST(DPtoLP, InvertsTheMappingWithTheSameRounding) {
  // Going back loses detail where the device is finer: device 62 gives -10 * 172 / 384 = -4.48 and
  // 64 gives -8 * 172 / 384 = -3.58, and both become -4. Converting there and back therefore need
  // not return the same point.
  const ConversionCase cases[] = {
      {{{0, 0}, {7, 3}, {0, 0}, {10, -5}}, {1, 1}, {1, -1}, __LINE__},    // 0.7, -0.6
      {{{0, 0}, {7, 3}, {0, 0}, {10, -5}}, {-5, 5}, {-4, -3}, __LINE__},  // -3.5, -3
      {{{0, 0}, {1, 1}, {0, 0}, {2, 2}}, {-3, 3}, {-2, 2}, __LINE__},     // -1.5, 1.5
      {{{5, -2}, {3, 3}, {10, 20}, {-6, 9}}, {10, 20}, {5, -2}, __LINE__},
      // The chart's margin points: 0.2, 0.65 and 0.675 inch at 96 dpi, left of logical 0.
      {{{0, 0}, {172, 60}, {72, 0}, {384, 240}}, {19, 0}, {-24, 0}, __LINE__},
      {{{0, 0}, {172, 60}, {72, 0}, {384, 240}}, {62, 0}, {-4, 0}, __LINE__},
      {{{0, 0}, {172, 60}, {72, 0}, {384, 240}}, {64, 0}, {-4, 0}, __LINE__},
  };
  for (const ConversionCase& c : cases) {
    TinyCanvas canvas(1, 1);
    Apply(canvas.dc, c.mapping);
    ExpectConversion(canvas.dc, DPtoLP, c.in, c.out, c.line);
  }
}

TEST(SetMapMode, TextModeIsTheIdentityWithOriginsAndIgnoresExtents) {
  TinyCanvas canvas(1, 1);
  EXPECT_EQ(GetMapMode(canvas.dc), MM_TEXT);
  SetWindowOrgEx(canvas.dc, 10, 5, nullptr);
  SetWindowExtEx(canvas.dc, 3, 3, nullptr);  // no effect outside MM_ANISOTROPIC
  // Only the window origin counts: 12 - 10 = 2 and 7 - 5 = 2.
  ExpectConversion(canvas.dc, LPtoDP, {12, 7}, {2, 2}, __LINE__);
  ExpectConversion(canvas.dc, DPtoLP, {2, 2}, {12, 7}, __LINE__);
  SIZE extent;
  GetWindowExtEx(canvas.dc, &extent);
  EXPECT_EQ(extent.cx, 1);
  EXPECT_EQ(extent.cy, 1);
}

TEST(SetMapMode, AnswersThePreviousSettingsAndTheirGetters) {
  TinyCanvas canvas(1, 1);
  EXPECT_EQ(SetMapMode(canvas.dc, MM_ANISOTROPIC), MM_TEXT);
  SIZE previous = {};
  EXPECT_TRUE(SetWindowExtEx(canvas.dc, 172, 60, &previous));
  EXPECT_EQ(previous.cx, 1);
  EXPECT_EQ(previous.cy, 1);
  // The 16-bit forms pack the previous pair into one value, x in the low word and y in the high
  // word.
  EXPECT_EQ(SetViewportExt(canvas.dc, 384, 240), MAKELONG(1, 1));
  EXPECT_EQ(SetViewportOrg(canvas.dc, 72, 0), MAKELONG(0, 0));
  EXPECT_EQ(GetWindowExt(canvas.dc), MAKELONG(172, 60));
  EXPECT_EQ(GetViewportExt(canvas.dc), MAKELONG(384, 240));
  EXPECT_EQ(GetViewportOrg(canvas.dc), MAKELONG(72, 0));
  EXPECT_EQ(SetWindowOrg(canvas.dc, -3, -4), MAKELONG(0, 0));
  // The casts keep the low 16 bits of each negative number, so that the sign of x does not spill
  // into the word of y.
  EXPECT_EQ(GetWindowOrg(canvas.dc), MAKELONG(static_cast<WORD>(-3), static_cast<WORD>(-4)));
  // The window extent is the divisor of LPtoDP. The whole call is refused, so the valid 5 for y is
  // not stored either.
  EXPECT_FALSE(SetWindowExtEx(canvas.dc, 0, 5, nullptr));  // a zero extent is refused
  EXPECT_EQ(GetWindowExt(canvas.dc), MAKELONG(172, 60));
  // Back to MM_TEXT: the extents return to 1.
  EXPECT_EQ(SetMapMode(canvas.dc, MM_TEXT), MM_ANISOTROPIC);
  EXPECT_EQ(GetViewportExt(canvas.dc), MAKELONG(1, 1));
  // An unknown mode answers 0, which is no mode's number.
  EXPECT_EQ(SetMapMode(canvas.dc, 99), 0);
}

TEST(MulDiv, RoundsHalvesAwayFromZeroAndRefusesZero) {
  EXPECT_EQ(MulDiv(8, 96, 72), 11);  // 10.67
  EXPECT_EQ(MulDiv(1, 1, 2), 1);     // 0.5
  EXPECT_EQ(MulDiv(-1, 1, 2), -1);   // -0.5
  EXPECT_EQ(MulDiv(5, -1, 2), -3);   // -2.5
  EXPECT_EQ(MulDiv(-5, 1, -2), 3);   // 2.5
  // The -1 for failure is also a proper result, as for -1 * 1 / 2 above, so the answer alone does
  // not tell a caller that the call failed.
  EXPECT_EQ(MulDiv(7, 3, 0), -1);
  // 2^30 * 8 = 2^33 is beyond a 32-bit int.
  EXPECT_EQ(MulDiv(1 << 30, 8, 1), -1);  // does not fit
}

TEST(Mapping, DrawingFollowsTheMapping) {
  TinyCanvas canvas(8, 4);
  // The corners are mapped: x 0 and 2 become 0 * 4 / 2 + 1 = 1 and 2 * 4 / 2 + 1 = 5, so columns
  // 1..4 are filled; y is unchanged.
  Apply(canvas.dc, {{0, 0}, {2, 2}, {1, 0}, {4, 2}});  // x doubled and moved one right
  const RECT r = {0, 0, 2, 2};
  FillRect(canvas.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(canvas.Map(),
            (std::vector<std::string>{".####...", ".####...", "........", "........"}));
}

}  // namespace
