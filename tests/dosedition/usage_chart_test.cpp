// The /G chart of the real `ova` on machine files, shown headless: what it draws read back from
// the trace (titles, tick labels, legend texts, one `bar` line per bar segment), its pictures
// compared with reviewed golden images, and in process the text screen and cursor after the key
// and after Ctrl-C.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/chart/chart.h"
#include "platform/console/break_signal.h"
#include "platform/gdi/surface.h"
#include "tests/dosedition/ova_in_process.h"
#include "tests/support/golden_image.h"
#include "tests/support/run_program.h"
#include "tests/support/trace_file.h"

namespace {

using ova_test::kBanner;
using ova_test::MachinePath;
using ova_test::OvaPath;
using ova_test::ProgramResult;
using ova_test::ProgramRun;

const std::string kGettingInformation = "getting drive information...";
const std::string kSubtitle = "Ovametric   v3.20   space used and free, drive by drive";

struct Bar {
  std::string category;
  int series, x, y, width, height, colour;
};

struct ChartTrace {
  std::vector<std::string> texts;  // in the order drawn
  std::vector<int> textX;
  std::vector<std::string> textLines;  // whole, as written
  std::vector<Bar> bars;
};

// The chart's lines of a trace; the text lines also joined back as written.
ChartTrace ReadTrace(const test_support::TraceFile& file) {
  ChartTrace trace;
  for (const test_support::TraceFields& f : file.Lines()) {
    if (f.size() == 7 && f[0] == "text" && f[1] == "graphics") {
      trace.texts.push_back(f[6]);
      trace.textX.push_back(std::stoi(f[2]));
      trace.textLines.push_back(f[0] + "\t" + f[1] + "\t" + f[2] + "\t" + f[3] + "\t" + f[4] +
                                "\t" + f[5] + "\t" + f[6]);
    } else if (f.size() == 8 && f[0] == "bar") {
      trace.bars.push_back(Bar{f[1], std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4]),
                               std::stoi(f[5]), std::stoi(f[6]), std::stoi(f[7])});
    }
  }
  return trace;
}

struct ChartRun {
  ProgramResult result;
  ChartTrace trace;
  std::string snapshot;
};

// `ova` headless with a key waiting on standard input.
ChartRun RunChart(const std::string& machine, const std::vector<std::string>& arguments,
                  const std::string& name) {
  const std::string stem =
      ::testing::TempDir() + "ova_chart_" + name + "_" + std::to_string(::getpid());
  ChartRun run{{}, {}, stem + ".png"};
  std::remove(run.snapshot.c_str());
  const test_support::TraceFile trace;  // OVAMETRIC_TRACE, which `ova` inherits
  ProgramRun program;
  program.arguments = arguments;
  program.variables = {{"OVAMETRIC_PC", MachinePath(machine)},
                       {"OVAMETRIC_DISPLAY", "headless"},
                       {"OVAMETRIC_SNAPSHOT", run.snapshot}};
  program.input = "x";
  run.result = ova_test::RunProgram(OvaPath(), program);
  run.trace = ReadTrace(trace);
  return run;
}

std::vector<std::string> Ticks(int last, int step) {
  std::vector<std::string> ticks;
  for (int t = 0; t <= last; t += step) ticks.push_back(std::to_string(t));
  return ticks;
}

// Everything the chart writes, in the order drawn: titles, tick labels, the value axis title,
// category labels, the category axis title, legend texts.
std::vector<std::string> ChartTexts(const std::string& title, const std::vector<std::string>& ticks,
                                    const std::vector<std::string>& categories,
                                    const std::vector<std::string>& legend) {
  std::vector<std::string> texts{title, kSubtitle};
  texts.insert(texts.end(), ticks.begin(), ticks.end());
  texts.push_back("Mega Bytes");
  texts.insert(texts.end(), categories.begin(), categories.end());
  texts.push_back("Drives");
  texts.insert(texts.end(), legend.begin(), legend.end());
  return texts;
}

struct ChartCase {
  const char* what;
  std::vector<std::string> arguments;
  std::string title;
  std::vector<std::string> ticks;
  std::vector<std::string> categories;
  std::vector<std::string> legend;
  // Megabytes of each segment, category after category.
  std::vector<std::vector<double>> segments;
};

TEST(UsageChart, WhatTheChartDrawsOnChartDrives) {
  const ChartCase cases[] = {
      {"one drive: its figures in the legend",
       {"i", "/G"},
       "Drive Usage For Drive I:",
       Ticks(100, 10),
       {"I:"},
       {"40.0 MB Used", "60.0 MB Free"},
       {{40.0, 60.0}}},
      {"one drive with a Stacker file",
       {"c:", "/G"},
       "Drive Usage For Drive C:",
       Ticks(100, 10),
       {"C:"},
       {"50.0 MB Used", "20.0 MB Free", "30.0 MB Stacked"},
       {{50.0, 20.0, 30.0}}},
      {"several drives; excluded, offline and unmeasured drives have no bar; Stacker then "
       "DoubleSpace files give Doubled Space; 437.3 gives 0 to 450 by 45",
       {"/X=EIJKL", "/G"},
       "Drive Usage For Drives C: - H:",
       Ticks(450, 45),
       {"C:", "D:", "H:"},
       {"Used Space", "Free Space", "Doubled Space"},
       {{50.0, 20.0, 30.0}, {100.0, 50.0, 50.0}, {300.0, 137.3, 0.0}}},
      {"several drives without volume files: two series",
       {"/X=CDEHL", "/G"},
       "Drive Usage For Drives I: - K:",
       Ticks(500, 50),  // 450.1 gives 0 to 500 by 50
       {"I:", "J:", "K:"},
       {"Used Space", "Free Space"},
       {{40.0, 60.0}, {300.0, 150.0}, {300.0, 150.1}}},
      {"more free than usable bytes: nothing used, rather than a used figure wrapped round",
       {"l", "/G"},
       "Drive Usage For Drive L:",
       Ticks(150, 15),
       {"L:"},
       {"0.0 MB Used", "60.0 MB Free", "60.0 MB Stacked"},
       {{0.0, 60.0, 60.0}}},
      {"450 gives 0 to 450 by 45",
       {"j", "/G"},
       "Drive Usage For Drive J:",
       Ticks(450, 45),
       {"J:"},
       {"300.0 MB Used", "150.0 MB Free"},
       {{300.0, 150.0}}},
  };
  for (const ChartCase& c : cases) {
    const ChartRun run = RunChart("chart_drives.pc", c.arguments, "case");
    const ProgramResult& r = run.result;
    EXPECT_EQ(r.failure, "") << c.what;
    EXPECT_EQ(r.output, kBanner + kGettingInformation) << c.what;
    EXPECT_EQ(r.error, "") << c.what;
    EXPECT_EQ(r.exitCode, 0) << c.what;
    EXPECT_EQ(run.trace.texts, ChartTexts(c.title, c.ticks, c.categories, c.legend)) << c.what;
    // The main title centred at the top in white, and the subtitle under it in light grey.
    ASSERT_GE(run.trace.textLines.size(), 2u) << c.what;
    EXPECT_EQ(run.trace.textLines[0], "text\tgraphics\t320\t8\t06\tFFFFFF\t" + c.title) << c.what;
    EXPECT_EQ(run.trace.textLines[1], "text\tgraphics\t320\t28\t06\tAAAAAA\t" + kSubtitle)
        << c.what;

    // One bar line per segment, every series on every bar, in the series' colours, each segment
    // starting where the one before it ended and as long as its share of the scale.
    const size_t series = c.legend.size();
    ASSERT_EQ(run.trace.bars.size(), c.categories.size() * series) << c.what;
    ASSERT_GE(run.trace.textX.size(), 2 + c.ticks.size()) << c.what;
    const int zeroX = run.trace.textX[2];
    const int topX = run.trace.textX[1 + c.ticks.size()];
    const double scaleMax = std::stod(c.ticks.back());
    const int colours[] = {11, 10, 12};
    for (size_t i = 0; i < run.trace.bars.size(); ++i) {
      const Bar& bar = run.trace.bars[i];
      const size_t category = i / series, s = i % series;
      EXPECT_EQ(bar.category, c.categories[category]) << c.what;
      EXPECT_EQ(bar.series, static_cast<int>(s) + 1) << c.what;
      EXPECT_EQ(bar.colour, colours[s]) << c.what;
      EXPECT_EQ(bar.x, s == 0 ? zeroX : run.trace.bars[i - 1].x + run.trace.bars[i - 1].width)
          << c.what << ", bar " << i;
      const double expected = c.segments[category][s] / scaleMax * (topX - zeroX);
      EXPECT_LE(std::abs(bar.width - expected), 1.0) << c.what << ", bar " << i;
      EXPECT_GT(bar.height, 0) << c.what;
    }
  }
}

TEST(UsageChart, GoldenPicturesOfOneDriveAndOfSeveral) {
  const struct {
    const char* golden;
    std::vector<std::string> arguments;
  } pictures[] = {
      {"ova_chart_one_drive", {"c", "/G"}},
      {"ova_chart_drives", {"/X=EIJKL", "/G"}},
  };
  for (const auto& p : pictures) {
    const ChartRun run = RunChart("chart_drives.pc", p.arguments, p.golden);
    EXPECT_EQ(run.result.exitCode, 0) << p.golden;
    platform::gdi::Surface picture;
    ASSERT_TRUE(platform::gdi::ReadPng(run.snapshot, &picture)) << run.snapshot;
    std::remove(run.snapshot.c_str());
    EXPECT_TRUE(test_support::MatchesGolden(p.golden, picture));
  }
}

// No graphics mode: the machine has none, or there is nowhere to show one (standard output a
// pipe, no display chosen, or a display this program does not know). Nothing is said.
TEST(UsageChart, WithoutAGraphicsModeTheRunEndsSilently) {
  const std::string noGraphics =
      ::testing::TempDir() + "no_graphics_" + std::to_string(::getpid()) + ".pc";
  std::ofstream(noGraphics) << "[PC]\nGraphics=0\n[C]\nTotalClusters=100\n";
  const struct {
    const char* what;
    std::string machine;
    const char* display;
  } cases[] = {
      {"no graphics on the machine", noGraphics, "headless"},
      {"no display, standard output a pipe", MachinePath("chart_drives.pc"), ""},
      {"an unknown display", MachinePath("chart_drives.pc"), "vga"},
  };
  for (const auto& c : cases) {
    ProgramRun program;
    program.arguments = {"/G"};
    program.variables = {{"OVAMETRIC_PC", c.machine}, {"OVAMETRIC_DISPLAY", c.display}};
    program.input = "x";
    const ProgramResult r = ova_test::RunProgram(OvaPath(), program);
    EXPECT_EQ(r.output, kBanner + kGettingInformation) << c.what;
    EXPECT_EQ(r.error, "") << c.what;
    EXPECT_EQ(r.exitCode, 1) << c.what;
  }
  std::remove(noGraphics.c_str());
}

// --- In process: the text screen and the cursor -------------------------------------------

class ChartInProcess : public ova_test::OvaInProcess {
 protected:
  void SetUp() override {
    ::setenv("OVAMETRIC_DISPLAY", "headless", 1);
    ::unsetenv("OVAMETRIC_SNAPSHOT");
  }
  void TearDown() override {
    ::unsetenv("OVAMETRIC_DISPLAY");
    OvaInProcess::TearDown();
  }
};

// A PC whose keyboard reports what the screen looked like while the chart waited, and then
// gives a key or presses Ctrl-C.
class WatchedPc : public platform::SimulatedPc {
 public:
  using SimulatedPc::SimulatedPc;
  int ReadKey() override {
    ++waits;
    graphicsWhileWaiting = platform::chart::InGraphicsMode();
    platform::chart::Palette palette;
    platform::chart::GetPalette(palette);
    chartPaletteWhileWaiting = palette[1].colour == 11 && palette[4].colour == 15;
    if (pressCtrlC) {
      platform::RequestBreak();
      return -1;
    }
    return 'x';
  }
  bool pressCtrlC = false;
  int waits = 0;
  bool graphicsWhileWaiting = false;
  bool chartPaletteWhileWaiting = false;
};

TEST_F(ChartInProcess, AfterTheKeyOrCtrlCTheTextScreenAndCursorAreBack) {
  const struct {
    const char* what;
    bool ctrlC;
    int endRow;
    std::string error;
    int exitCode;
  } cases[] = {
      {"a key", false, 9, "", 0},
      {"Ctrl-C while the chart waits", true, 8, "\nUser Aborted!\n", 1},  // one row up
  };
  for (const auto& c : cases) {
    platform::SimMachine machine;
    machine.Drive('C').totalClusters = 100;
    machine.Drive('C').freeClusters = 40;
    auto& pc = Use(std::make_unique<WatchedPc>(std::move(machine)));
    pc.pressCtrlC = c.ctrlC;
    std::array<uint8_t, 4000> before;
    for (size_t i = 0; i < before.size(); ++i) before[i] = static_cast<uint8_t>(i * 7);
    pc.TextScreen() = before;
    pc.SetCursor(9, 30);

    const ova_test::RunResult result = Run({"/G"});
    EXPECT_EQ(result.exitCode, c.exitCode) << c.what;
    EXPECT_EQ(result.output, kBanner + kGettingInformation) << c.what;
    EXPECT_EQ(result.error, c.error) << c.what;
    EXPECT_EQ(pc.waits, 1) << c.what;
    EXPECT_TRUE(pc.graphicsWhileWaiting) << c.what;
    EXPECT_TRUE(pc.chartPaletteWhileWaiting) << c.what;
    EXPECT_TRUE(pc.TextScreen() == before) << c.what;
    int row = -1, column = -1;
    pc.GetCursor(row, column);
    EXPECT_EQ(row, c.endRow) << c.what;
    EXPECT_EQ(column, 30) << c.what;
    // The library is back in its default mode with its own palette and line styles.
    EXPECT_FALSE(platform::chart::InGraphicsMode()) << c.what;
    platform::chart::Palette palette;
    platform::chart::GetPalette(palette);
    EXPECT_EQ(palette[1].colour, platform::chart::DefaultPalette()[1].colour) << c.what;
    platform::chart::LineStyleSet styles;
    platform::chart::GetLineStyles(styles);
    EXPECT_EQ(styles, platform::chart::DefaultLineStyles()) << c.what;
  }
}

}  // namespace
