// The trace of what is drawn where: paint, text and bitmap lines, named after the surface they
// land on (the main window's client area, a printer page, a dialog), in device units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/session.h"
#include "platform/user/user.h"
#include "resources/kova_resources.h"
#include "resources/resource_ids.h"
#include "tests/support/trace_file.h"

namespace {

using Fields = std::vector<std::string>;

// Sends drawing calls to a window, a printer page and a dialog, then checks the lines the trace
// keeps for them. The window procedure mixes calls that must be traced with an empty text and a
// memory context that must leave no line. Each test draws first and then reads the trace back by
// kind, a line being a list of string fields compared by position. The fixture resets the shared
// user session before and after each test.
LRESULT PaintingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT)
    return DefWindowProc(hwnd, message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  SetTextColor(hdc, RGB(255, 0, 0));
  SetTextAlign(hdc, TA_RIGHT | TA_TOP);
  TextOut(hdc, 100, 20, "C:", 2);
  TextOut(hdc, 100, 40, "", 0);  // no text: no line
  // The chart's mapping: logical units become device units in the line.
  SetMapMode(hdc, MM_ANISOTROPIC);
  // An extent of 100 by 10 shown on 200 by 40 makes a logical unit two device units wide and four
  // high, so the text at (10, 2) is expected at (20, 8).
  SetWindowExtEx(hdc, 100, 10, nullptr);
  SetViewportExtEx(hdc, 200, 40, nullptr);
  SetTextAlign(hdc, TA_LEFT | TA_TOP);
  SetTextColor(hdc, RGB(0, 191, 0));
  ExtTextOut(hdc, 10, 2, 0, nullptr, "Free Space", 10, nullptr);
  HBITMAP picture = LoadBitmap(resources::RegisterKovaResources(), "CDROM");
  HDC memory = CreateCompatibleDC(hdc);
  // The context's first bitmap is kept to be put back below, since a bitmap still selected into a
  // context cannot be deleted.
  HGDIOBJ old = SelectObject(memory, picture);
  // The trace gives the destination in device units, 11 by 4 becoming 22 by 16, and not the size
  // of the source.
  StretchBlt(hdc, 5, 5, 11, 4, memory, 0, 0, 23, 14, SRCCOPY);
  TextOut(memory, 0, 0, "unseen", 6);  // a memory context is no surface of the program
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(picture);
  EndPaint(hwnd, &ps);
  return 0;
}

// TRUE accepts the default focus; FALSE leaves other messages to the dialog's standard handling.
LRESULT QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

class TraceSurfaces : public ::testing::Test {
 protected:
  // trace_ is a member, so it is constructed before this reset and destroyed after the one in
  // TearDown.
  void SetUp() override { platform::user::ResetForTest(640, 480); }
  void TearDown() override { platform::user::ResetForTest(640, 480); }
  std::vector<Fields> Lines(const std::string& kind) const { return trace_.Lines(kind); }
  test_support::TraceFile trace_;
};

TEST_F(TraceSurfaces, TheMainWindowsPaintTextAndPictures) {
  WNDCLASS wc = {};
  wc.lpfnWndProc = PaintingProc;
  // A class background names a system colour by its index plus one, which keeps index 0 apart from
  // a null brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  wc.lpszClassName = "TRACED";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND window = CreateWindow("TRACED", "Traced", WS_OVERLAPPEDWINDOW, 20, 30, 310, 229, nullptr,
                             nullptr, nullptr, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  // The window is already painted whole, so the second paint line must end in this rectangle's
  // edges.
  const RECT part = {10, 20, 60, 70};
  InvalidateRect(window, &part, TRUE);
  UpdateWindow(window);

  EXPECT_EQ(Lines("paint"),
            (std::vector<Fields>{{"paint", "window", "300", "200", "0", "0", "300", "200"},
                                 {"paint", "window", "300", "200", "10", "20", "60", "70"}}));
  const std::vector<Fields> texts = Lines("text");
  // Two paints give two lines each; the empty text and the one in the memory context add none.
  ASSERT_EQ(texts.size(), 4u);
  // A COLORREF holds red in its lowest byte, so RGB(255, 0, 0) reads 0000FF.
  EXPECT_EQ(texts[0], (Fields{"text", "window", "100", "20", "02", "0000FF", "C:"}));
  EXPECT_EQ(texts[1], (Fields{"text", "window", "20", "8", "00", "00BF00", "Free Space"}));
  EXPECT_EQ(Lines("bitmap")[0], (Fields{"bitmap", "window", "10", "20", "22", "16", "CDROM"}));
  EXPECT_EQ(Lines("bitmap").size(), 2u);
  DestroyWindow(window);
}

TEST_F(TraceSurfaces, APrinterPageBeginsWithItsFirstLine) {
  platform::gdi::PrinterSetup setup;
  HDC page = platform::gdi::CreatePrinterJobDC(setup, nullptr);
  ASSERT_NE(page, nullptr);
  ASSERT_GT(Escape(page, STARTDOC, 4, "KOVA", nullptr), 0);
  TextOut(page, 1199, 225, "Ovametric", 9);
  TextOut(page, 1199, 297, "second", 6);
  ASSERT_GT(Escape(page, NEWFRAME, 0, nullptr, nullptr), 0);
  TextOut(page, 10, 10, "next", 4);
  Escape(page, ENDDOC, 0, nullptr, nullptr);
  DeleteDC(page);
  const std::vector<Fields> paints = Lines("paint");
  // The first page gets two texts and the second one, yet each page must give a single paint line.
  const Fields whole = {"paint", "page", "2400", "3150", "0", "0", "2400", "3150"};
  EXPECT_EQ(paints, (std::vector<Fields>{whole, whole})) << "one a page";
  ASSERT_EQ(Lines("text").size(), 3u);
  EXPECT_EQ(Lines("text")[0], (Fields{"text", "page", "1199", "225", "00", "000000", "Ovametric"}));
}

TEST_F(TraceSurfaces, ADialogIsNamedAfterItsTemplate) {
  WNDCLASS wc = {};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "OWNER";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND owner = CreateWindow("OWNER", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                            nullptr, nullptr);
  FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(QuietDialogProc), nullptr);
  HWND dialog =
      CreateDialog(resources::RegisterKovaResources(), MAKEINTRESOURCE(IDD_PRINTING), owner, proc);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOWNORMAL);
  UpdateWindow(dialog);
  const std::vector<Fields> paints = Lines("paint");
  ASSERT_FALSE(paints.empty());
  EXPECT_EQ(paints[0][1], "dialog-400");
  const std::vector<Fields> texts = Lines("text");
  ASSERT_FALSE(texts.empty()) << "the controls' texts";
  // The controls' texts must carry the dialog's name too; field 6, the text itself, tells which
  // one failed.
  for (const Fields& f : texts) EXPECT_EQ(f[1], "dialog-400") << f[6];
  DestroyWindow(dialog);
  // The dialog's procedure is reached through this instance, so it is freed only once the dialog
  // is gone.
  FreeProcInstance(proc);
  DestroyWindow(owner);
}

}  // namespace
