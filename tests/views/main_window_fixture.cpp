/*
 * Opens the program's main window on a simulated 640 x 480 desktop, so that tests can read its
 * paints as traced text or as pixels. A test first makes a machine current and sets its skip marks
 * and view, then calls OpenWindow, which hands both over through an INI file. RepaintAll and
 * WindowPicture then work on the global MainWindow, and TearDown destroys it.
 */
#include "tests/views/main_window_fixture.h"

#include <string>

#include "resources/kova_resources.h"
#include "winapp/wndproc.h"
#include "winstate/window_state.h"

namespace views_test {

PaintCounts Counts;

namespace {

constexpr char kClass[] = "KOVA";

// The program's window procedure, with the paints and erases counted on the way in.
LRESULT CountingWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT)
    ++Counts.paints;
  else if (message == WM_ERASEBKGND)
    ++Counts.erases;
  return WNDPROC(hwnd, message, wParam, lParam);
}

}  // namespace

void MainWindowTest::SetUp() {
  SurveyTest::SetUp();
  platform::user::ResetForTest(640, 480);
  ResetWindowState();
  AppInstance = resources::RegisterKovaResources();
  Counts = PaintCounts{};
}

void MainWindowTest::TearDown() {
  if (MainWindow != nullptr)
    DestroyWindow(MainWindow);  // the window procedure deletes the drawing objects
  // Windows refuses to unregister a class that still has a window, so this comes after
  // DestroyWindow.
  UnregisterClass(kClass, AppInstance);
  ResetWindowState();
  trace_.reset();
  SurveyTest::TearDown();
}

HWND MainWindowTest::OpenWindow() {
  // The skip marks and the view that the test chose come from KOVA.INI, in a folder of the
  // test's own, as the program reads them at creation.
  Machine().windowsDir = configFolder_.Path();
  std::string skip;
  // With entries 3 and 5 marked the list becomes "C,E"; with none marked SkipDrive stays empty.
  for (int d = 1; d <= kLastDrive; ++d)
    if (DriveTable.Skipped[d] != 0)
      skip += std::string(skip.empty() ? "" : ",") + DriveLetter(d);
  configFolder_.Write("KOVA.INI", "[KOVA]\nChartDisplay=" + std::to_string(WindowState.ChartMode) +
                                      "\nSkipDrive=" + skip + "\n");
  WNDCLASS wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNWINDOW;
  wc.lpfnWndProc = CountingWindowProc;
  wc.hInstance = AppInstance;
  // A class brush may be a system colour's index plus one; the one keeps index 0 apart from a null
  // brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  wc.lpszMenuName = kClass;
  wc.lpszClassName = kClass;
  EXPECT_NE(RegisterClass(&wc), 0);
  HWND window = CreateWindow(kClass, "Ovametric", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 92, 90,
                             456, 240, nullptr, nullptr, AppInstance, nullptr);
  EXPECT_NE(window, nullptr);
  EXPECT_EQ(MainWindow, window);
  ShowWindow(MainWindow, SW_SHOWNORMAL);
  return MainWindow;
}

void MainWindowTest::HideEveryDrive() {
  for (int d = kFirstSurveyedDrive; d <= kLastDrive; ++d) DriveTable.Skipped[d] = 1;
}

void MainWindowTest::Paint() {
  // UpdateWindow sends WM_PAINT straight to the procedure, but only if some part of the window is
  // invalid.
  UpdateWindow(MainWindow);
}

std::vector<test_support::TraceFields> MainWindowTest::RepaintAll() {
  // The new trace starts before the paint, so the lines returned hold none from earlier paints.
  RecordTrace();
  InvalidateRect(MainWindow, nullptr, TRUE);
  Paint();
  return TextLines();
}

RECT MainWindowTest::WindowRect() {
  RECT r = {};
  GetWindowRect(MainWindow, &r);
  return r;
}

platform::gdi::Surface MainWindowTest::WindowPicture() {
  const platform::gdi::Surface& desktop = platform::user::ComposeDesktop();
  const RECT r = WindowRect();
  platform::gdi::Surface picture(static_cast<int>(r.right - r.left),
                                 static_cast<int>(r.bottom - r.top));
  // The window must lie wholly on the desktop: as opened it spans 92 to 548 across and 90 to 330
  // down, while a maximized frame would give coordinates outside it.
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      picture.At(x, y) = desktop.At(static_cast<int>(r.left) + x, static_cast<int>(r.top) + y);
  return picture;
}

void MainWindowTest::RecordTrace() {
  // Resetting first ends the old trace before the new one is constructed; assignment alone would
  // do it afterwards.
  trace_.reset();
  trace_ = std::make_unique<test_support::TraceFile>();
}

std::vector<test_support::TraceFields> MainWindowTest::TraceLines() const {
  return trace_ ? trace_->Lines() : std::vector<test_support::TraceFields>{};
}

std::vector<test_support::TraceFields> MainWindowTest::TextLines() const {
  return trace_ ? trace_->Lines("text") : std::vector<test_support::TraceFields>{};
}

}  // namespace views_test
