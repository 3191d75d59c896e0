#include "tests/views/main_window_fixture.h"

#include "views/chart_view.h"
#include "views/table_view.h"
#include "winapp/window_state.h"

namespace views_test {

PaintCounts Counts;

namespace {

constexpr char kClass[] = "KOVA";
const char* const kPictures[kTypeBitmapCount] = {"HARDDSK", "CDROM",  "REMOTE", "FLOPPY", "DRIVER",
                                                 "RAM",     "JOINED", "SUBST",  "STACKER"};

LRESULT ViewWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      ++Counts.erases;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: {
      ++Counts.paints;
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      SelectObject(hdc, WindowState.FaceBrush);
      SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
      if (WindowState.ChartMode == 1) {
        DrawChartView(hdc);
      } else {
        RECT client;
        GetClientRect(hwnd, &client);
        DrawTableView(hdc, static_cast<int>(client.right), 1);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

void MainWindowTest::SetUp() {
  SurveyTest::SetUp();
  platform::user::ResetForTest(640, 480);
  ResetWindowState();
  Counts = PaintCounts{};
}

void MainWindowTest::TearDown() {
  if (MainWindow != nullptr)
    DestroyWindow(MainWindow);
  UnregisterClass(kClass, nullptr);
  for (HBITMAP& b : WindowState.TypeBitmaps) DeleteObject(b);
  DeleteObject(WindowState.WidePen);
  DeleteObject(WindowState.DashPen);
  DeleteObject(WindowState.FaceBrush);
  ResetWindowState();
  trace_.reset();
  SurveyTest::TearDown();
}

HWND MainWindowTest::OpenWindow() {
  WNDCLASS wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNWINDOW;
  wc.lpfnWndProc = ViewWindowProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  wc.lpszMenuName = kClass;
  wc.lpszClassName = kClass;
  EXPECT_NE(RegisterClass(&wc), 0);
  for (int i = 0; i < kTypeBitmapCount; ++i)
    WindowState.TypeBitmaps[i] = LoadBitmap(nullptr, kPictures[i]);
  WindowState.WidePen = CreatePen(PS_SOLID, 2, 0);
  WindowState.DashPen = CreatePen(PS_DASH, 0, 0);
  WindowState.FaceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  MainWindow = CreateWindow(kClass, "Ovametric", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 92, 90, 456,
                            240, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(MainWindow, nullptr);
  Refresh();
  ShowWindow(MainWindow, SW_SHOWNORMAL);
  return MainWindow;
}

void MainWindowTest::HideEveryDrive() {
  for (int d = kFirstSurveyedDrive; d <= kLastDrive; ++d) DriveTable.Skipped[d] = 1;
}

void MainWindowTest::Paint() {
  UpdateWindow(MainWindow);
}

std::vector<test_support::TraceFields> MainWindowTest::RepaintAll() {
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
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      picture.At(x, y) = desktop.At(static_cast<int>(r.left) + x, static_cast<int>(r.top) + y);
  return picture;
}

void MainWindowTest::RecordTrace() {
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
