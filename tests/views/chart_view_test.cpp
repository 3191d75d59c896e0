// The chart view on the main window: the scale and its labels, the segments in whole
// megabytes, the row rectangles, raised and sunken bars, the legend, the empty chart, and
// reviewed pictures of the sample PC.
#include "views/chart_view.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/simulated/simulated_pc.h"
#include "tests/support/golden_image.h"
#include "tests/support/pixel_map.h"
#include "tests/views/main_window_fixture.h"
#include "winstate/window_state.h"

namespace {

using platform::SimMachine;
using survey_test::Disk;
using Fields = std::vector<std::string>;

class ChartViewTest : public views_test::MainWindowTest {
 protected:
  // Opens the window in chart mode and paints it.
  void OpenChart() {
    WindowState.ChartMode = 1;
    OpenWindow();
    Paint();
  }
  // One local disk C: of `bytes`, half of them free.
  void UseOneDisk(uint32_t bytes) {
    SimMachine machine;
    Disk(machine, 'C', bytes, bytes / 2);
    Use(machine);
  }
};

// The client area's origin in the window's picture: thick frame, caption and menu bar.
constexpr int kClientLeft = 5;
constexpr int kClientTop = 43;

// The colours along a row of the client area from x0 to x1 (both included), as runs: "b57 G62".
std::string Runs(const platform::gdi::Surface& window, int y, int x0, int x1) {
  const test_support::Legend& legend = test_support::StandardLegend();
  std::string runs;
  char current = 0;
  int length = 0;
  auto flush = [&] {
    if (length > 0)
      runs += (runs.empty() ? "" : " ") + std::string(1, current) + std::to_string(length);
  };
  for (int x = x0; x <= x1; ++x) {
    const platform::gdi::Pixel p = window.At(kClientLeft + x, kClientTop + y);
    char c = '?';
    for (const auto& [name, colour] : legend)
      if (colour == p)
        c = name;
    if (c != current) {
      flush();
      current = c;
      length = 0;
    }
    ++length;
  }
  flush();
  return runs;
}

TEST_F(ChartViewTest, ScaleMaxIsTheNextMultipleOfFiftyAndTheTicksAreATenthOfIt) {
  // Labels that would touch at this width are drawn at every stride-th tick only.
  struct Case {
    uint32_t bytes;
    int scaleMax;
    int stride;
    int line;
  } cases[] = {
      {51200000, 50, 2, __LINE__},    // exactly 50 MB: "10" and "15" 15 pixels apart would touch
      {51200001, 100, 1, __LINE__},   // one byte more: every label fits again
      {447795200, 450, 1, __LINE__},  // 437.3 MB: every label fits
      {0, 0, 1, __LINE__},            // no bytes at all: every tick at 0, each labelled 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TearDown();
    SetUp();
    UseOneDisk(c.bytes == 0 ? 1024000 : c.bytes);
    OpenChart();
    if (c.bytes == 0)  // a drive that answers a size of 0 bytes is not surveyed: set it here
      DriveTable.TotalBytes[3] = DriveTable.FreeBytes[3] = 0;
    const auto texts = RepaintAll();
    EXPECT_EQ(ScaleMax, c.scaleMax);
    std::vector<std::string> labels;
    for (const Fields& f : texts)
      if (f[4] == "06") {
        labels.push_back(f[6]);
        EXPECT_EQ(f[3], "134") << "logical 42 of 60 on a client 192 high";
      }
    std::vector<std::string> expected;
    for (int i = 0; i <= 10; i += c.stride) expected.push_back(std::to_string(i * c.scaleMax / 10));
    EXPECT_EQ(labels, expected);
  }
}

// 437.3 MB: the bar ends at 437 of the 509 logical units across (437 and the 72-pixel margin),
// the scale's top 450 stands right of it and inside the window.
TEST_F(ChartViewTest, TheTopOfTheScaleLiesInsideTheWindow) {
  SimMachine machine;
  Disk(machine, 'C', 447795200, 100000000);
  Use(machine);
  OpenChart();
  const auto texts = RepaintAll();
  ASSERT_FALSE(texts.empty());
  const RECT& bar = WindowState.ChartRowRects[1];
  EXPECT_EQ(bar.right, 72 + 321) << "437 x 374 / 509";
  const Fields* top = nullptr;
  for (const Fields& f : texts)
    if (f[4] == "06" && f[6] == "450")
      top = &f;
  ASSERT_NE(top, nullptr);
  EXPECT_EQ((*top)[2], std::to_string(72 + 331)) << "450 x 374 / 509";
}

// Three bars of 50 whole megabytes: C: all free (no blue: green from the left end), D: all
// used, E: 20 used, 20 free and 10 in a compressed volume. Across the 374 pixels right of the
// margin a megabyte is 374 / 122 pixels; inside the 4-pixel bevels, from 76 to 220.
TEST_F(ChartViewTest, SegmentsInWholeMegabytesAndTheRowRectangles) {
  SimMachine machine;
  Disk(machine, 'C', 51200000, 51200000);
  Disk(machine, 'D', 51200000, 0);
  Disk(machine, 'E', 51200000, 20480000).files = {{"STACVOL.DSK", 10240000}};
  Use(machine);
  for (RECT& r : WindowState.ChartRowRects) r = RECT{-7, -7, -7, -7};
  OpenChart();
  const platform::gdi::Surface window = WindowPicture();
  EXPECT_EQ(Runs(window, 54, 72, 75), "g4") << "the axis box's sunken side over the bars' ends";
  EXPECT_EQ(Runs(window, 54, 76, 220), "G145");
  EXPECT_EQ(Runs(window, 92, 76, 220), "b145");
  EXPECT_EQ(Runs(window, 130, 76, 220), "b57 G62 r26") << "ends at 20, 40 and 50 MB";
  const int tops[] = {0, 38, 77, 115};  // logical 20k to 20k + 16 of 100 on 192 pixels
  const int bottoms[] = {0, 69, 108, 146};
  for (int k = 1; k <= 3; ++k) {
    const RECT& r = WindowState.ChartRowRects[k];
    EXPECT_EQ(r.top, tops[k]) << k;
    EXPECT_EQ(r.bottom, bottoms[k]) << k;
    EXPECT_EQ(r.right, 225) << k;
    EXPECT_LT(r.left, 62 - 16) << "left of the letters that end at 0.65 inch";
    EXPECT_GT(r.left, 19) << "right of the picture at 0.2 inch";
  }
  EXPECT_EQ(WindowState.ChartRowRects[4].left, -7) << "rows behind the shown drives are kept";
  EXPECT_EQ(WindowState.ChartRowRects[0].left, -7);
}

TEST_F(ChartViewTest, ADriveUnderALimitBlinksBetweenRaisedAndSunken) {
  SimMachine machine;
  Disk(machine, 'C', 51200000, 1024000);
  Use(machine);
  OpenChart();
  struct Case {
    uint16_t underFree, underPercent, phase;
    platform::gdi::Pixel top;  // of the bar's bevel
    int line;
  } cases[] = {
      {1, 0, 1, 0x808080, __LINE__},  // sunken
      {1, 0, 0, 0xFFFFFF, __LINE__},  // raised
      {0, 1, 1, 0x808080, __LINE__},
      {0, 0, 1, 0xFFFFFF, __LINE__},  // not under a limit: raised whatever the phase
  };
  WindowState.RowChange[1] = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    DriveTable.UnderFreeLimit[3] = c.underFree;
    DriveTable.UnderPercentLimit[3] = c.underPercent;
    WindowState.BlinkPhase = c.phase;
    const auto texts = RepaintAll();
    const RECT bar = WindowState.ChartRowRects[1];
    EXPECT_EQ(bar.top, 64) << "logical 20 of 60: a quarter of the client's height down";
    EXPECT_EQ(bar.bottom, 115) << "logical 36: the bar about a quarter of the height thick";
    EXPECT_EQ(WindowPicture().At(kClientLeft + 100, kClientTop + 65), c.top);
    bool letterSeen = false;
    for (const Fields& f : texts)
      if (f[6] == "C:") {
        letterSeen = true;
        EXPECT_EQ(f[5], "0000FF") << "the letter keeps its change colour";
        EXPECT_EQ(f[4], "02");
      }
    EXPECT_TRUE(letterSeen);
  }
}

// A repaint of single rows leaves the dashed scale and its labels alone; every paint that shows
// a drive sets PaintScale again.
TEST_F(ChartViewTest, TheScaleIsDrawnOnlyWhenPaintScaleIsSet) {
  UseOneDisk(51200000);
  OpenChart();
  WindowState.PaintScale = 0;
  int labels = 0;
  for (const Fields& f : RepaintAll()) labels += f[4] == "06" ? 1 : 0;
  EXPECT_EQ(labels, 0);
  EXPECT_EQ(WindowState.PaintScale, 1);
  for (const Fields& f : RepaintAll()) labels += f[4] == "06" ? 1 : 0;
  EXPECT_EQ(labels, 6) << "every second tick of 0 to 50 at this width";
}

TEST_F(ChartViewTest, NoDriveShownCentresTheMessageAndTouchesNoChartState) {
  UseOneDisk(51200000);
  DriveTable.Skipped[3] = 1;
  for (RECT& r : WindowState.ChartRowRects) r = RECT{-7, -7, -7, -7};
  WindowState.PaintScale = 0;
  ScaleMax = 1234;
  OpenChart();
  const auto texts = RepaintAll();
  ASSERT_EQ(texts.size(), 1u);
  HDC dc = GetDC(MainWindow);
  SIZE size = {};
  GetTextExtentPoint(dc, "No Drives Selected!", 19, &size);
  ReleaseDC(MainWindow, dc);
  EXPECT_EQ(texts[0], (Fields{"text", "window", std::to_string((446 - size.cx) / 2), "96", "00",
                              "000000", "No Drives Selected!"}));
  EXPECT_EQ(WindowState.PaintScale, 0);
  EXPECT_EQ(ScaleMax, 1234);
  for (const RECT& r : WindowState.ChartRowRects) EXPECT_EQ(r.left, -7);
  // The raised box: an eighth of an inch around the text, the text's height below its top.
  const platform::gdi::Surface window = WindowPicture();
  const int left = (446 - static_cast<int>(size.cx)) / 2 - 12;
  EXPECT_EQ(window.At(kClientLeft + left + 1, kClientTop + 96 - 12 + 1), 0xFFFFFFu);
  EXPECT_EQ(window.At(kClientLeft + left + 1, kClientTop + 96 + 12 + 16 - 1), 0x808080u);
}

TEST_F(ChartViewTest, TheLegendNamesTheCompressedVolumesThatWereFound) {
  UseOneDisk(51200000);
  OpenChart();
  struct Case {
    uint64_t packKind;
    std::vector<std::string> legend;
  } cases[] = {
      {kPackNone, {"Used Space", "Free Space"}},
      {kPackStacker, {"Used Space", "Free Space", "Stac Space"}},
      {kPackDoubleSpace, {"Used Space", "Free Space", "Dble Space"}},
  };
  for (const Case& c : cases) {
    PackKind() = c.packKind;
    std::vector<std::string> legend;
    int lastX = -1;
    for (const Fields& f : RepaintAll()) {
      if (f[3] != "19")  // logical 8 - 5 / 2 = 6 of 60
        continue;
      legend.push_back(f[6]);
      EXPECT_GT(std::stoi(f[2]), lastX) << f[6];
      lastX = std::stoi(f[2]);
    }
    EXPECT_EQ(legend, c.legend) << c.packKind;
  }
  std::string usedAt;
  for (const Fields& f : RepaintAll()) {
    if (f[6] == "Used Space")
      usedAt = f[2] + " " + f[3];
  }
  EXPECT_EQ(usedAt, "90 19") << "the used swatch at the margin, 12 wide, then 6 of gap";
}

// Byte counts near 2^64: the bars stop at 2^29 whole megabytes (about 550 TB), so that the
// segments and the scale stay inside the logical coordinates, and everything is still drawn.
TEST_F(ChartViewTest, TheLargestByteCountsStopAtTheLongestBar) {
  SimMachine machine;
  platform::SimDrive& huge = machine.Drive('C');
  huge.bytesPerSector = 65536;
  huge.sectorsPerCluster = 65536;
  huge.totalClusters = 0xFFFFFFFF;
  huge.freeClusters = 0x7FFFFFFF;
  Disk(machine, 'D', 51200000, 0);
  Use(machine);
  OpenChart();
  const auto texts = RepaintAll();
  EXPECT_EQ(ScaleMax, 536870950) << "the next multiple of 50 above 2^29";
  std::vector<std::string> labels;
  for (const Fields& f : texts)
    if (f[4] == "06")
      labels.push_back(f[6]);
  EXPECT_EQ(labels, (std::vector<std::string>{"0", "268435475", "536870950"})) << "every fifth";
  EXPECT_EQ(texts.size(), labels.size() + 2 + 2) << "labels, letters and the legend";
  const RECT& c = WindowState.ChartRowRects[1];
  const RECT& d = WindowState.ChartRowRects[2];
  EXPECT_GT(c.right, 400);
  EXPECT_LE(c.right, 446);
  EXPECT_EQ(d.right, 72) << "50 MB is no pixel next to the longest bar";
}

TEST_F(ChartViewTest, TheContextLeavesInTheMappingItCameIn) {
  UseOneDisk(51200000);
  OpenChart();
  HDC dc = GetDC(MainWindow);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 3, 4, nullptr);
  SetViewportExtEx(dc, 5, 6, nullptr);
  SetViewportOrgEx(dc, 7, 8, nullptr);
  DrawChartView(dc);
  SIZE window = {}, viewport = {};
  POINT origin = {};
  GetWindowExtEx(dc, &window);
  GetViewportExtEx(dc, &viewport);
  GetViewportOrgEx(dc, &origin);
  EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);
  EXPECT_EQ(window.cx, 3);
  EXPECT_EQ(window.cy, 4);
  EXPECT_EQ(viewport.cx, 5);
  EXPECT_EQ(viewport.cy, 6);
  EXPECT_EQ(origin.x, 7);
  EXPECT_EQ(origin.y, 8);
  ReleaseDC(MainWindow, dc);
}

// With C:, E: and N: hidden the largest bar is D: (1680 MB and 400 MB of compressed volume),
// so all three segments show; F: is under a limit in the sunken phase.
TEST_F(ChartViewTest, GoldenSamplePcWithThreeSegmentsAndTheLegend) {
  Use(platform::SampleMachine());
  DriveTable.Skipped[3] = DriveTable.Skipped[5] = DriveTable.Skipped[14] = 1;
  OpenChart();
  WindowState.RowChange[1] = 1;  // D: went down
  WindowState.RowChange[2] = 2;  // F: went up
  DriveTable.UnderPercentLimit[6] = 1;
  WindowState.BlinkPhase = 1;
  RepaintAll();
  EXPECT_TRUE(test_support::MatchesGolden("chart_view_sample", WindowPicture()));
}

// The sample PC's machine file with every drive shown: N: of 256,000 MB sets the scale, whose
// labels of six digits are far wider than a tick step of this window. Measured from the trace,
// with the widths of the texts: where the labels stand, none touches the next, 0 and the top are
// always there, both within the client area, and so is the legend's right-hand text.
TEST_F(ChartViewTest, LabelsOfLargeDrivesNeverTouchAndStayInside) {
  platform::SimMachine machine;
  std::string error;
  ASSERT_TRUE(platform::LoadMachineFile(OVAMETRIC_SOURCE_DIR "/docs/sample.pc", machine, error))
      << error;
  Use(machine);
  struct Case {
    const char* name;
    int width, height;  // of the window; 0: maximized on the 640 x 480 desktop
    const char* golden;
    int stride;
  } const cases[] = {
      {"640 x 480", 0, 0, "chart_view_large_drives_maximized", 2},
      {"as it opens", 456, 240, "chart_view_large_drives", 5},
      // As narrow as a window can be made (its height would leave no client area).
      {"the narrowest window", 100, 240, "", 10},
  };
  OpenChart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.width == 0)
      ShowWindow(MainWindow, SW_SHOWMAXIMIZED);
    else
      MoveWindow(MainWindow, 92, 90, c.width, c.height, TRUE);
    Paint();
    RECT client = {};
    GetClientRect(MainWindow, &client);
    const auto texts = RepaintAll();
    HDC dc = GetDC(MainWindow);
    auto widthOf = [dc](const std::string& text) {
      SIZE size = {};
      GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &size);
      return static_cast<int>(size.cx);
    };
    std::vector<std::string> labels;
    int lastRight = -widthOf(" ");
    for (const Fields& f : texts) {
      if (f[6].find_first_not_of("0123456789") != std::string::npos)
        continue;
      const int w = widthOf(f[6]);
      const int left = std::stoi(f[2]) - w / 2;  // centred on x
      EXPECT_EQ(f[4], "06") << f[6];
      // A blank's width at least between two labels, or two numbers read as one.
      EXPECT_LE(lastRight + widthOf(" "), left) << f[6] << " touches the label before it";
      EXPECT_GE(left, 0) << f[6];
      EXPECT_LE(left + w, client.right) << f[6];
      lastRight = left + w;
      labels.push_back(f[6]);
    }
    std::vector<std::string> expected;
    for (int i = 0; i <= 10; i += c.stride) expected.push_back(std::to_string(i * 25600));
    EXPECT_EQ(labels, expected);
    if (c.golden[0] != '\0') {
      for (const Fields& f : texts) {
        if (f[6] == "Stac Space") {
          EXPECT_LE(std::stoi(f[2]) + widthOf(f[6]), client.right);
        }
      }
      // A maximized window's frame lies outside the desktop: the picture is the desktop.
      EXPECT_TRUE(test_support::MatchesGolden(
          c.golden, c.width == 0 ? platform::user::ComposeDesktop() : WindowPicture()));
    }
    ReleaseDC(MainWindow, dc);
    ShowWindow(MainWindow, SW_RESTORE);
  }
}

TEST_F(ChartViewTest, GoldenNoDrivesSelected) {
  Use(platform::SampleMachine());
  HideEveryDrive();
  OpenChart();
  EXPECT_TRUE(test_support::MatchesGolden("chart_view_no_drives", WindowPicture()));
}

}  // namespace
