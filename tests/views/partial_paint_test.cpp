// Repaints of part of the window: both views leave out the rows that do not meet the update
// region, and what they draw inside it is exactly what a whole repaint draws there.
#include <gtest/gtest.h>

#include <string>

#include "platform/simulated/simulated_pc.h"
#include "survey/drive_table.h"
#include "tests/views/main_window_fixture.h"
#include "winstate/window_state.h"

namespace {

using Fields = std::vector<std::string>;

// The client area's origin in the window's picture: thick frame, caption and menu bar.
constexpr int kClientLeft = 5;
constexpr int kClientTop = 43;
constexpr platform::gdi::Pixel kScribble = 0xFF00FF;

class PartialPaint : public views_test::MainWindowTest {
 protected:
  // The sample PC from its machine file, every drive shown: pictures, labels, change colours on
  // three rows and two drives under a limit in the alarm look.
  void OpenSample(uint16_t chartMode) {
    platform::SimMachine machine;
    std::string error;
    ASSERT_TRUE(platform::LoadMachineFile(OVAMETRIC_SOURCE_DIR "/docs/sample.pc", machine, error))
        << error;
    Use(machine);
    WindowState.ChartMode = chartMode;
    OpenWindow();
    Paint();
    Paint();  // the table view fits the window first
    WindowState.RowChange[1] = 1;
    WindowState.RowChange[2] = 2;
    WindowState.RowChange[4] = 1;
    DriveTable.UnderFreeLimit[5] = 1;     // E:
    DriveTable.UnderPercentLimit[6] = 1;  // F:
    WindowState.BlinkPhase = 1;
    RepaintAll();
  }
  // Paints over the whole client area behind the window's back, so that only what a paint draws
  // afterwards shows the window's own pixels again.
  static void Scribble() {
    HDC dc = GetDC(MainWindow);
    RECT client = {};
    GetClientRect(MainWindow, &client);
    SetBkColor(dc, RGB(255, 0, 255));
    ExtTextOut(dc, 0, 0, ETO_OPAQUE, &client, "", 0, nullptr);
    ReleaseDC(MainWindow, dc);
  }
};

// Every strip one pixel high, across the client area, repainted alone over a scribbled window:
// inside the strip the pixels are those of the whole repaint, outside it the scribble stays. A
// row left out although it reaches into the strip by a single pixel line shows as a difference.
TEST_F(PartialPaint, AnyStripRepaintedAloneDrawsWhatTheWholeRepaintDraws) {
  for (const uint16_t chartMode : {uint16_t{0}, uint16_t{1}}) {
    SCOPED_TRACE(chartMode == 1 ? "chart" : "table");
    TearDown();
    SetUp();
    OpenSample(chartMode);
    const platform::gdi::Surface whole = WindowPicture();
    RECT client = {};
    GetClientRect(MainWindow, &client);
    int differences = 0;
    for (int y = 0; y < client.bottom; ++y) {
      Scribble();
      const RECT strip = {0, y, client.right, y + 1};
      InvalidateRect(MainWindow, &strip, TRUE);
      Paint();
      const platform::gdi::Surface part = WindowPicture();
      for (int x = 0; x < client.right; ++x) {
        const platform::gdi::Pixel expected = whole.At(kClientLeft + x, kClientTop + y);
        differences += part.At(kClientLeft + x, kClientTop + y) != expected ? 1 : 0;
      }
      const int other = y == 0 ? 1 : y - 1;
      EXPECT_EQ(part.At(kClientLeft + 1, kClientTop + other), kScribble) << "outside, line " << y;
      if (differences > 0) {
        ADD_FAILURE() << "line " << y << " differs from the whole repaint";
        break;
      }
    }
  }
}

// A repaint of one row draws the texts of that row only; a whole repaint draws every row.
TEST_F(PartialPaint, ARowRepaintedAloneTracesOnlyItsOwnTexts) {
  struct Case {
    uint16_t chartMode;
    int row;
    std::vector<std::string> texts;
  } const cases[] = {
      {0, 3, {"E:", "SCRATCH", "40000.0 MB", "19595.0 MB", "49.0%"}},
      {1, 3, {"E:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chartMode == 1 ? "chart" : "table");
    TearDown();
    SetUp();
    OpenSample(c.chartMode);
    const size_t wholeCount = RepaintAll().size();
    RecordTrace();
    const RECT row =
        c.chartMode == 1 ? WindowState.ChartRowRects[c.row] : WindowState.TableRowRects[c.row];
    WindowState.PaintScale = 0;  // as the refresh and the alarm repaint a row
    InvalidateRect(MainWindow, &row, FALSE);
    Paint();
    std::vector<std::string> texts;
    for (const Fields& f : TextLines()) {
      const size_t first = f[6].find_first_not_of(' ');
      const size_t last = f[6].find_last_not_of(' ');
      texts.push_back(first == std::string::npos ? "" : f[6].substr(first, last + 1 - first));
    }
    EXPECT_EQ(texts, c.texts);
    EXPECT_GT(wholeCount, 3 * texts.size());
  }
}

}  // namespace
