// Drawing objects: stock objects as a context's defaults, SelectObject answering the previous
// object, deletion of selected objects, bad handles, and no leaks of objects or contexts.
#include <gtest/gtest.h>

#include "tests/support/tiny_canvas.h"

namespace {

using test_support::TinyCanvas;

// Exercises the life of drawing objects and contexts: creating, selecting, saving, restoring and
// deleting them. SelectObject answers the object it replaces, and the tests use that both to read
// the current selection and to put it back. An object has to be out of its context before it can
// be deleted, so the order of the calls matters. Two tests also compare the counts of live objects
// before and after, to show that nothing is left over.
TEST(SelectObject, AnswersTheObjectOfTheSameKindSelectedBefore) {
  TinyCanvas canvas(1, 1);
  HPEN first = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  HPEN second = CreatePen(PS_DASH, 0, RGB(0, 0, 0));
  HBRUSH face = CreateSolidBrush(RGB(192, 192, 192));
  EXPECT_EQ(SelectObject(canvas.dc, first), GetStockObject(BLACK_PEN));  // the defaults
  EXPECT_EQ(SelectObject(canvas.dc, face), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(canvas.dc, second), first);
  EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(NULL_PEN)), second);
  EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT)), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH)), face);
  DeleteObject(first);
  DeleteObject(second);
  DeleteObject(face);
}

TEST(DeleteObject, RefusesAnObjectStillSelectedAndLeavesStockObjectsAlone) {
  // Counted before the canvas exists, so the comparison at the end also shows that a canvas adds
  // nothing to the count of objects.
  const int before = platform::gdi::LiveGdiObjects();
  TinyCanvas canvas(1, 1);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  SelectObject(canvas.dc, brush);
  EXPECT_FALSE(DeleteObject(brush));
  SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(brush));  // already gone
  // The handle of a deleted brush is refused, and the white brush stays selected.
  EXPECT_EQ(SelectObject(canvas.dc, brush), nullptr);
  // Deleting a stock object reports success but does nothing; the brush is read back below to show
  // that it still has its colour.
  EXPECT_TRUE(DeleteObject(GetStockObject(GRAY_BRUSH)));
  LOGBRUSH grey = {};
  ASSERT_GT(GetObject(GetStockObject(GRAY_BRUSH), sizeof grey, &grey), 0);
  EXPECT_EQ(grey.lbColor, RGB(128, 128, 128));
  EXPECT_EQ(platform::gdi::LiveGdiObjects(), before);
}

TEST(CreateCompatibleDC, HoldsABitmapAndIsGivenBackToThePool) {
  const int contexts = platform::gdi::LiveDeviceContexts();
  const int objects = platform::gdi::LiveGdiObjects();
  TinyCanvas screen(1, 1, nullptr, 120);
  // The memory context takes its resolution from the context it is made for, here 120 instead of
  // the usual 96.
  HDC memory = CreateCompatibleDC(screen.dc);
  EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSX), 120);
  HBITMAP bitmap = CreateCompatibleBitmap(screen.dc, 5, 3);
  // The answer is the bitmap the new context came with. It is only looked at here, not put back.
  HGDIOBJ stock = SelectObject(memory, bitmap);
  BITMAP size = {};
  ASSERT_EQ(GetObject(stock, sizeof size, &size), static_cast<int>(sizeof size));
  EXPECT_EQ(size.bmWidth, 1);  // a fresh memory context holds a 1 x 1 bitmap
  // The size of a memory context is that of its selected bitmap, now 5 wide.
  EXPECT_EQ(GetDeviceCaps(memory, HORZRES), 5);
  EXPECT_EQ(SelectObject(screen.dc, bitmap), nullptr);  // only memory contexts hold bitmaps
  // The bitmap is still selected, so the context must go first; otherwise deleting the bitmap
  // would be refused.
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_TRUE(DeleteObject(bitmap));  // no longer selected once its context is gone
  EXPECT_FALSE(DeleteDC(memory));
  EXPECT_EQ(platform::gdi::LiveGdiObjects(), objects);
  EXPECT_EQ(platform::gdi::LiveDeviceContexts(), contexts + 1);  // the canvas
}

TEST(GetDeviceCaps, ScreenAndPrinterResolutions) {
  TinyCanvas screen(640, 480);
  EXPECT_EQ(GetDeviceCaps(screen.dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(screen.dc, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(screen.dc, HORZRES), 640);
  EXPECT_EQ(GetDeviceCaps(screen.dc, VERTRES), 480);
  EXPECT_EQ(GetDeviceCaps(screen.dc, TECHNOLOGY), DT_RASDISPLAY);
  platform::gdi::Surface page(2550, 30);
  HDC printer = platform::gdi::CreatePrinterDC(&page);
  EXPECT_EQ(GetDeviceCaps(printer, LOGPIXELSX), 300);
  EXPECT_EQ(GetDeviceCaps(printer, LOGPIXELSY), 300);
  EXPECT_EQ(GetDeviceCaps(printer, HORZRES), 2550);
  // 2550 pixels at 300 to the inch are 8.5 inches; 8.5 * 25.4 = 215.9, rounded to 216.
  EXPECT_EQ(GetDeviceCaps(printer, HORZSIZE), 216);  // 8.5 inches in millimetres
  EXPECT_EQ(GetDeviceCaps(printer, TECHNOLOGY), DT_RASPRINTER);
  DeleteDC(printer);
}

TEST(SaveDC, RestoresObjectsColoursAndMapping) {
  TinyCanvas canvas(1, 1);
  const int level = SaveDC(canvas.dc);
  EXPECT_EQ(level, 1);
  SelectObject(canvas.dc, GetStockObject(NULL_PEN));
  SetTextColor(canvas.dc, RGB(255, 0, 0));
  SetMapMode(canvas.dc, MM_ANISOTROPIC);
  // A negative level counts back from the newest saved state, so -1 restores the one just saved
  // and takes it off the stack.
  EXPECT_TRUE(RestoreDC(canvas.dc, -1));
  EXPECT_EQ(GetMapMode(canvas.dc), MM_TEXT);
  EXPECT_EQ(GetTextColor(canvas.dc), 0u);
  // Selecting the black pen answers the pen that was current: the black one, not the null pen
  // chosen after the save.
  EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
  // Level 1 has already been used up, so nothing is left to restore.
  EXPECT_FALSE(RestoreDC(canvas.dc, 1));
}

TEST(Handles, BadHandlesAreRefusedWithoutTouchingAnything) {
  // The address of an ordinary variable is neither null nor a handle, so the calls that take it
  // must recognise more than a null pointer.
  int notAnObject = 0;
  EXPECT_EQ(SelectObject(nullptr, GetStockObject(BLACK_PEN)), nullptr);
  EXPECT_FALSE(DeleteObject(&notAnObject));
  EXPECT_EQ(GetObject(&notAnObject, 64, &notAnObject), 0);
  EXPECT_FALSE(LineTo(reinterpret_cast<HDC>(&notAnObject), 1, 1));
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), 0);
  EXPECT_EQ(GetStockObject(99), nullptr);
}

}  // namespace
