// The values of a window read and written by offset: its style, extended style and id by their
// negative indices, its extra bytes by offset, as longs and as words.
#include <gtest/gtest.h>

#include "tests/platform/user/message_recorder.h"

using namespace user_test;

namespace {

constexpr int kExtraBytes = 64;  // every window's extra bytes

TEST(WindowLong, StylesIdAndExtraBytesByOffsetAndSize) {
  platform::user::ResetForTest();
  RegisterRecorder(false);
  HWND w = MakeRecorderWindow(10, 10, 200, 150, WS_OVERLAPPED | WS_CAPTION);
  ASSERT_NE(w, nullptr);

  // Longs: what the set answers (the value before) and what a read then finds.
  struct LongCase {
    const char* what;
    int offset;
    LONG value;
    LONG before;
    LONG after;
  } longs[] = {
      {"the first extra long", 0, 0x11223344, 0, 0x11223344},
      {"set again: the value before", 0, 7, 0x11223344, 7},
      {"the last long that fits", kExtraBytes - 4, -5, 0, -5},
      {"one byte past the end", kExtraBytes - 3, 9, 0, 0},
      {"a negative offset of no field", -1, 9, 0, 0},
      {"the id", GWW_ID, 4321, 0, 4321},
      {"the extended style", GWL_EXSTYLE, static_cast<LONG>(WS_EX_TOPMOST), 0,
       static_cast<LONG>(WS_EX_TOPMOST)},
  };
  for (const LongCase& c : longs) {
    EXPECT_EQ(SetWindowLong(w, c.offset, c.value), c.before) << c.what;
    EXPECT_EQ(GetWindowLong(w, c.offset), c.after) << c.what;
  }

  // Words: the id and the extra bytes, the low word of a long stored there before.
  SetWindowLong(w, 8, 0x0A0B0C0D);
  struct WordCase {
    const char* what;
    int offset;
    WORD value;
    WORD before;
    WORD after;
  } words[] = {
      {"the low word of a long", 8, 0x1234, 0x0C0D, 0x1234},
      {"its high word", 10, 0x5678, 0x0A0B, 0x5678},
      {"the last word that fits", kExtraBytes - 2, 3, 0xFFFF, 3},  // the high word of -5
      {"one byte past the end", kExtraBytes - 1, 9, 0, 0},
      {"the id as a word", GWW_ID, 77, 4321, 77},
      {"no word at the style's offset", GWL_STYLE, 1, 0, 0},
  };
  for (const WordCase& c : words) {
    EXPECT_EQ(SetWindowWord(w, c.offset, c.value), c.before) << c.what;
    EXPECT_EQ(GetWindowWord(w, c.offset), c.after) << c.what;
  }
  EXPECT_EQ(GetWindowLong(w, 8), 0x56781234) << "the two words make the long";
  EXPECT_EQ(GetWindowLong(w, GWW_ID), 77);
  EXPECT_EQ(GetDlgCtrlID(w), 77);

  // The style: the stored bits with the window's state, which a set does not store.
  const LONG style = GetWindowLong(w, GWL_STYLE);
  EXPECT_EQ(style & static_cast<LONG>(WS_CAPTION), static_cast<LONG>(WS_CAPTION));
  EXPECT_EQ(style & static_cast<LONG>(WS_VISIBLE), 0);
  ShowWindow(w, SW_SHOWNORMAL);
  EXPECT_EQ(GetWindowLong(w, GWL_STYLE) & static_cast<LONG>(WS_VISIBLE),
            static_cast<LONG>(WS_VISIBLE));
  const LONG shown = GetWindowLong(w, GWL_STYLE);
  EXPECT_EQ(SetWindowLong(w, GWL_STYLE, static_cast<LONG>(WS_OVERLAPPED | WS_DISABLED)), shown)
      << "answers the style before";
  EXPECT_FALSE(IsWindowEnabled(w)) << "WS_DISABLED set through the style disables";
  EXPECT_EQ(GetWindowLong(w, GWL_STYLE) & static_cast<LONG>(WS_VISIBLE),
            static_cast<LONG>(WS_VISIBLE))
      << "visibility is the window's state, not a stored bit";
  EXPECT_EQ(GetWindowLong(w, GWL_STYLE) & static_cast<LONG>(WS_CAPTION), 0);

  DestroyWindow(w);
  EXPECT_EQ(GetWindowLong(w, 0), 0) << "no window";
  EXPECT_EQ(SetWindowLong(w, 0, 1), 0);
  EXPECT_EQ(GetWindowWord(w, GWW_ID), 0);
  EXPECT_EQ(SetWindowWord(w, 0, 1), 0);
  platform::user::ResetForTest();
}

}  // namespace
