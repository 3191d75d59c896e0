// The table view on the main window and on a printer page: the fit pass, the measures at 96 and
// 300 pixels per inch, the change and limit colours, the empty table, a narrow window, and
// reviewed pictures of the sample PC.
#include "views/table_view.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/golden_image.h"
#include "tests/support/pixel_map.h"
#include "tests/views/main_window_fixture.h"
#include "winstate/window_state.h"

namespace {

using platform::SimMachine;
using survey_test::Disk;
using Fields = std::vector<std::string>;

constexpr char kRed[] = "0000FF";
constexpr char kGreen[] = "00BF00";
constexpr char kBlack[] = "000000";

class TableViewTest : public views_test::MainWindowTest {
 protected:
  // Two local disks, C: and D:.
  void UseTwoDisks() {
    SimMachine machine;
    Disk(machine, 'C', 102400000, 51200000).label = "SYSTEM";
    Disk(machine, 'D', 204800000, 10240000).label = "DATA";
    Use(machine);
  }
  // Opens the window and lets it fit its height and paint the table.
  void OpenFitted() {
    OpenWindow();
    Paint();
    Paint();
  }
  // Repaints the whole client area and answers the text lines drawn at height y.
  std::vector<Fields> RepaintRow(int y) {
    std::vector<Fields> row;
    for (const Fields& f : RepaintAll())
      if (f[3] == std::to_string(y))
        row.push_back(f);
    return row;
  }
};

RECT Rect(int left, int top, int right, int bottom) {
  return RECT{left, top, right, bottom};
}

void ExpectRect(const RECT& actual, const RECT& expected, int row) {
  EXPECT_EQ(actual.left, expected.left) << "row " << row;
  EXPECT_EQ(actual.top, expected.top) << "row " << row;
  EXPECT_EQ(actual.right, expected.right) << "row " << row;
  EXPECT_EQ(actual.bottom, expected.bottom) << "row " << row;
}

// At 96 pixels per inch with the 16-pixel System font: rows from 51 + 16 = 67, 16 high; the Total
// line 15 below the last row; the window 79 higher than the Total line's bottom. The rectangles
// reach across the client area (446 wide in the window of 456), wherever the window stands.
TEST_F(TableViewTest, FitPassSetsTheRowRectanglesAndTheWindowHeight) {
  const RECT sentinel = Rect(-7, -7, -7, -7);
  struct Case {
    int drives;
    int totalTop;  // of TableRowRects[drives + 2]
    int height;    // of the window after the fit
  } cases[] = {
      {7, 67 + 7 * 16 + 15, 67 + 7 * 16 + 15 + 16 + 79},
      {24, 67 + 24 * 16 + 15, 67 + 24 * 16 + 15 + 16 + 79},  // taller than the screen: kept
      {1, 67 + 16 + 15, 67 + 16 + 15 + 16 + 79},
      {0, 67 + 16 + 15, 67 + 16 + 15 + 16 + 79},  // one line for "No Drives Selected!"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drives);
    TearDown();
    SetUp();
    SimMachine machine;
    for (int d = kFirstSurveyedDrive; d <= kLastDrive; ++d)
      Disk(machine, DriveLetter(d), 1024000, 512000);
    Use(machine);
    for (int d = 3 + c.drives; d <= kLastDrive; ++d) DriveTable.Skipped[d] = 1;
    for (RECT& r : WindowState.TableRowRects) r = sentinel;
    OpenWindow();
    ASSERT_EQ(WindowState.FitWindowPending, 1);
    RecordTrace();

    Paint();  // the fit pass: nothing drawn, the window made as high as the table

    EXPECT_EQ(WindowState.FitWindowPending, 0);
    EXPECT_TRUE(TextLines().empty()) << "the fit pass draws nothing";
    const RECT window = WindowRect();
    EXPECT_EQ(window.left, 92);
    EXPECT_EQ(window.top, 90);
    EXPECT_EQ(window.right, 548);
    EXPECT_EQ(window.bottom - window.top, c.height);
    for (int r = 1; r <= c.drives; ++r)
      ExpectRect(WindowState.TableRowRects[r], Rect(0, 67 + 16 * (r - 1), 446, 83 + 16 * (r - 1)),
                 r);
    ExpectRect(WindowState.TableRowRects[0], sentinel, 0);
    ExpectRect(WindowState.TableRowRects[c.drives + 1], sentinel, c.drives + 1);
    ExpectRect(WindowState.TableRowRects[c.drives + 2], Rect(0, c.totalTop, 446, c.totalTop + 16),
               c.drives + 2);
    for (int r = c.drives + 3; r < kReportRows; ++r)
      ExpectRect(WindowState.TableRowRects[r], sentinel, r);
    EXPECT_EQ(WindowState.TableBlinkLeft, 243) << "X1 (19 + 14) + 210";

    Paint();  // the repaint that the resize asked for draws the table
    EXPECT_FALSE(TextLines().empty());
    EXPECT_EQ(WindowRect().bottom - WindowRect().top, c.height) << "fitted once only";
  }
}

TEST_F(TableViewTest, FitPassOnAWindowOfTheRightHeightRepaintsItWholeWithoutErasing) {
  UseTwoDisks();
  OpenFitted();
  const RECT fitted = WindowRect();
  WindowState.FitWindowPending = 1;
  const RECT corner = Rect(0, 0, 10, 10);
  InvalidateRect(MainWindow, &corner, FALSE);
  views_test::Counts = {};
  RecordTrace();

  Paint();

  EXPECT_EQ(WindowState.FitWindowPending, 0);
  const RECT now = WindowRect();
  EXPECT_EQ(now.top, fitted.top);
  EXPECT_EQ(now.bottom, fitted.bottom);
  EXPECT_EQ(views_test::Counts.paints, 2) << "the fit pass and the synchronous repaint inside it";
  EXPECT_EQ(views_test::Counts.erases, 0);
  const auto lines = TraceLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], (Fields{"paint", "window", "446", "161", "0", "0", "10", "10"}));
  EXPECT_EQ(lines[1], (Fields{"paint", "window", "446", "161", "0", "0", "446", "161"}))
      << "nothing drawn before the second paint";
  EXPECT_EQ(lines[2][0], "text");
}

// Where each field of the table stands, read back from the trace: the rules' left edge X0 is
// (446 - 406.08) / 2 = 19 on the 456-pixel window.
TEST_F(TableViewTest, FieldsStandAtTheirMeasuresInTheirAlignments) {
  UseTwoDisks();
  OpenFitted();
  const auto texts = RepaintAll();
  auto at = [](const Fields& f) { return f[2] + " " + f[3] + " " + f[4] + " " + f[6]; };
  std::vector<std::string> drawn;
  for (const Fields& f : texts) drawn.push_back(at(f));
  const std::vector<std::string> expected = {
      "31 39 00 Drive", "175 39 00 Total", "274 39 00 Free", "355 39 00 %Free",
      // Letter right-aligned, label left-aligned, figures right-aligned.
      "57 67 02 C:", "63 67 00 SYSTEM     ", "243 67 02   100.0 MB", "339 67 02    50.0 MB",
      "411 67 02  50.0%", "57 83 02 D:", "63 83 00 DATA       ", "243 83 02   200.0 MB",
      "339 83 02    10.0 MB", "411 83 02   5.0%",
      // The Total line 15 below the last row.
      "45 114 00 Total:", "243 114 02   300.0 MB", "339 114 02    60.0 MB", "411 114 02  20.0%"};
  EXPECT_EQ(drawn, expected);
  // The frame: raised, an eighth of an inch outside the rules, from 18 to 9 below the last rule.
  const platform::gdi::Surface window = WindowPicture();
  const int clientLeft = 5, clientTop = 43;  // thick frame, caption and menu bar
  EXPECT_EQ(window.At(clientLeft + 7, clientTop + 18), 0xFFFFFFu) << "white top-left bevel";
  EXPECT_EQ(window.At(clientLeft + 436, clientTop + 100), 0x808080u) << "grey right bevel";
  const int bottom = 114 + 16 + 6 + 6 + 9;
  EXPECT_EQ(window.At(clientLeft + 100, clientTop + bottom - 1), 0x808080u) << "grey bottom";
  EXPECT_EQ(window.At(clientLeft + 100, clientTop + bottom + 1), 0xC0C0C0u) << "below the frame";
}

// The colours of letter, label, total, free and percent figure for a change mark, the limits
// and the phase; the next row is black again.
TEST_F(TableViewTest, ChangeAndLimitColoursInTheirOrder) {
  UseTwoDisks();
  OpenFitted();
  struct Case {
    uint16_t change, underFree, underPercent, phase;
    const char* expected[5];
    int line;
  } cases[] = {
      {1, 1, 0, 1, {kRed, kRed, kRed, kRed, kBlack}, __LINE__},
      {1, 1, 0, 0, {kRed, kRed, kRed, kBlack, kBlack}, __LINE__},
      {2, 0, 0, 1, {kGreen, kGreen, kGreen, kGreen, kGreen}, __LINE__},
      {0, 0, 1, 1, {kBlack, kBlack, kBlack, kBlack, kRed}, __LINE__},
      {0, 1, 0, 1, {kBlack, kBlack, kBlack, kRed, kBlack}, __LINE__},
      {2, 0, 1, 0, {kGreen, kGreen, kGreen, kGreen, kBlack}, __LINE__},
      {2, 1, 1, 1, {kGreen, kGreen, kGreen, kRed, kRed}, __LINE__},
      {1, 1, 1, 0, {kRed, kRed, kRed, kBlack, kBlack}, __LINE__},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WindowState.RowChange[1] = c.change;
    DriveTable.UnderFreeLimit[3] = c.underFree;
    DriveTable.UnderPercentLimit[3] = c.underPercent;
    WindowState.BlinkPhase = c.phase;
    const auto row = RepaintRow(67);
    ASSERT_EQ(row.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(row[i][5], c.expected[i]) << row[i][6];
    for (const Fields& f : RepaintRow(83)) EXPECT_EQ(f[5], kBlack) << "D: " << f[6];
    for (const Fields& f : RepaintRow(114)) EXPECT_EQ(f[5], kBlack) << "Total " << f[6];
  }
}

TEST_F(TableViewTest, NoDriveShownPutsTheMessageAtTheLeftEdgeInPlaceOfTheRows) {
  UseTwoDisks();
  DriveTable.Skipped[3] = DriveTable.Skipped[4] = 1;
  OpenFitted();
  const auto message = RepaintRow(67);
  ASSERT_EQ(message.size(), 1u);
  EXPECT_EQ(message[0],
            (Fields{"text", "window", "19", "67", "00", kBlack, "No Drives Selected!"}));
  const auto total = RepaintRow(67 + 16 + 15);
  ASSERT_EQ(total.size(), 4u);
  EXPECT_EQ(total[0][6], "Total:");
  EXPECT_EQ(total[1][6], "    0.0 MB");
}

TEST_F(TableViewTest, ARowWithAnUnknownSymbolDrawsItsTextsWithoutAPicture) {
  UseTwoDisks();
  OpenFitted();
  ReportLines[1][0] = '?';
  EXPECT_EQ(RepaintAll().size(), 4u + 5 + 5 + 4) << "headings, both rows and the Total line";
  std::vector<Fields> pictures;
  for (const auto& f : TraceLines())
    if (f[0] == "bitmap")
      pictures.push_back(f);
  // Only D:'s picture, at X0 and 0.05 x 16 = 0 below the row's top, 3.25 x 7 by 0.9 x 16.
  EXPECT_EQ(pictures,
            (std::vector<Fields>{{"bitmap", "window", "19", "83", "22", "14", "HARDDSK"}}));
  EXPECT_EQ(RepaintRow(67).size(), 5u);
}

// A window narrower than the table: X0 goes negative (truncated toward zero: (301 - 406.08) /
// 2 = -105 / 2 = -52) and every field keeps its distance from it; nothing is compressed.
TEST_F(TableViewTest, ANarrowWindowClipsTheTableOnTheLeft) {
  UseTwoDisks();
  OpenFitted();
  const auto wide = RepaintAll();
  const RECT r = WindowRect();
  MoveWindow(MainWindow, r.left, r.top, 301 + 10, r.bottom - r.top, TRUE);
  RecordTrace();
  Paint();
  const auto narrow = TextLines();
  ASSERT_EQ(narrow.size(), wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    EXPECT_EQ(std::stoi(narrow[i][2]), std::stoi(wide[i][2]) - (19 - -52)) << wide[i][6];
    EXPECT_EQ(narrow[i][3], wide[i][3]);
    EXPECT_EQ(narrow[i][6], wide[i][6]);
  }
  EXPECT_EQ(narrow[0][2], "-40") << "\"Drive\" at X0 + 12";
  EXPECT_EQ(WindowState.TableBlinkLeft, -52 + 14 + 210);
}

// The sample PC: a figure wider than its field (256000.0 MB) moves the rest of its line, and the
// view draws each figure whole.
TEST_F(TableViewTest, AWideFigureIsDrawnWhole) {
  Use(platform::SampleMachine());
  OpenFitted();
  const int row = 7;  // N:
  ASSERT_EQ(ReportLines[row][2], 'N');
  const auto texts = RepaintRow(67 + 16 * (row - 1));
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[2][6], "256000.0 MB");
  EXPECT_EQ(texts[3][6], "79012.3 MB");
  EXPECT_EQ(texts[4][6], " 30.9%");
}

// A printed page at 300 dots per inch: the heading centred over the rules, the change and limit
// colours of the moment, no frame, TableBlinkLeft left alone.
TEST_F(TableViewTest, ThePageFormHasTheHeadingAndNoFrame) {
  Use(platform::SampleMachine());
  OpenFitted();
  WindowState.RowChange[3] = 1;
  DriveTable.UnderFreeLimit[8] = 1;  // H:, the audio disc
  WindowState.BlinkPhase = 1;
  WindowState.TableBlinkLeft = 1234;
  WindowState.FitWindowPending = 0;  // as the Print command leaves it
  RecordTrace();
  platform::gdi::Surface page(2400, 3150, 0xFFFFFF);  // US Letter less a quarter inch a side
  HDC dc = platform::gdi::CreatePrinterDC(&page, 300);
  DrawTableView(dc, 2400, 0);
  DeleteDC(dc);

  EXPECT_EQ(WindowState.TableBlinkLeft, 1234);
  const auto texts = TextLines();
  ASSERT_GE(texts.size(), 2u);
  // X0 = (2400 - 1269) / 2 = 565; the middle of the rules 565 + 634; a line pitch of 48.
  EXPECT_EQ(texts[0], (Fields{"text", "page", "1199", "225", "06", kBlack, "Ovametric"}));
  EXPECT_EQ(texts[1][2] + " " + texts[1][3] + " " + texts[1][4], "1199 297 06");
  EXPECT_EQ(TraceLines()[0], (Fields{"paint", "page", "2400", "3150", "0", "0", "2400", "3150"}));
  // Where the screen's frame would stand, an eighth of an inch left of the rules.
  for (int y = 56; y < 1200; y += 7) ASSERT_EQ(page.At(530, y), 0xFFFFFFu) << y;
  EXPECT_TRUE(test_support::MatchesGolden("table_page_300dpi", page));
}

TEST_F(TableViewTest, GoldenSamplePcWithARedAndAGreenRow) {
  Use(platform::SampleMachine());
  OpenFitted();
  WindowState.RowChange[1] = 2;  // C: went up
  WindowState.RowChange[3] = 1;  // E: went down
  RepaintAll();
  EXPECT_TRUE(test_support::MatchesGolden("table_view_sample", WindowPicture()));
}

TEST_F(TableViewTest, GoldenNoDrivesSelected) {
  Use(platform::SampleMachine());
  HideEveryDrive();
  OpenFitted();
  EXPECT_TRUE(test_support::MatchesGolden("table_view_no_drives", WindowPicture()));
}

}  // namespace
