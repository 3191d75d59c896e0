// One paint of a table-like scene on a 640 x 480 client: 24 rows, each with a stretched drive
// picture and four text runs, four headings, six rules drawn with a 2-pixel pen and one raised
// panel, the way the table view paints a full window. Reports the time per paint and the heap
// allocations one paint makes once the fonts are loaded.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/alloc_counter.h"
#include "platform/gdi/gdi.h"
#include "resources/kova_resources.h"
#include "views/panels.h"
#include "views/stretched_bitmap.h"

namespace {

constexpr int kRows = 24;
const char* const kPictures[] = {"HARDDSK", "CDROM",  "REMOTE", "FLOPPY", "DRIVER",
                                 "RAM",     "JOINED", "SUBST",  "STACKER"};

// Holds the pictures, pen, brush and texts that all paints share, so a timed paint creates none of
// them itself; only the device context is made and deleted in each Paint.
struct Scene {
  platform::gdi::Surface screen{800, 600, 0x008080};
  // A 640 by 480 area whose corner lies at (80, 60) on the 800 by 600 screen; Paint fills it as
  // (0, 0) to (640, 480).
  RECT client = {80, 60, 720, 540};
  HBITMAP pictures[9] = {};
  HPEN widePen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  HBRUSH faceBrush = CreateSolidBrush(RGB(192, 192, 192));
  char lines[kRows][4][16] = {};

  Scene() {
    platform::gdi::PreloadFonts();
    for (int i = 0; i < 9; ++i)
      pictures[i] = LoadBitmap(resources::RegisterKovaResources(), kPictures[i]);
    // The texts are formatted once here, which keeps snprintf out of the timed paint. The last
    // row, r = 23, gives "Z:", "DRIVE_23", "951.3 MB" and "273.9 MB", all well within 16 bytes.
    for (int r = 0; r < kRows; ++r) {
      std::snprintf(lines[r][0], sizeof lines[r][0], "%c:", 'C' + r);
      std::snprintf(lines[r][1], sizeof lines[r][1], "DRIVE_%02d", r);
      std::snprintf(lines[r][2], sizeof lines[r][2], "%d.%d MB", 100 + r * 37, r % 10);
      std::snprintf(lines[r][3], sizeof lines[r][3], "%d.%d MB", 20 + r * 11, (r * 3) % 10);
    }
  }
  // Paint puts the old pen and brush back before it ends, so neither is still selected in a
  // context when it is deleted here.
  ~Scene() {
    for (HBITMAP b : pictures) DeleteObject(b);
    DeleteObject(widePen);
    DeleteObject(faceBrush);
  }

  void Paint() {
    HDC dc = platform::gdi::CreateSurfaceDC(&screen, client);
    const RECT all = {0, 0, 640, 480};
    FillRect(dc, &all, faceBrush);  // the erase
    HGDIOBJ oldBrush = SelectObject(dc, faceBrush);
    SetBkColor(dc, RGB(192, 192, 192));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    const int lh = tm.tmHeight + tm.tmExternalLeading;
    HGDIOBJ oldPen = SelectObject(dc, widePen);
    const int x0 = 117;
    int y = 30;
    auto rule = [&](int at) {
      MoveTo(dc, x0, at);
      LineTo(dc, x0 + 406, at);
    };
    // With a pen 2 wide, two rules 3 apart leave a gap of one pixel and look like a double line.
    rule(y);
    rule(y + 3);
    y += 9;
    const char* headings[] = {"Drive", "Total", "Free", "%Free"};
    for (int i = 0; i < 4; ++i)
      TextOut(dc, x0 + 12 + i * 100, y, headings[i], static_cast<int>(std::strlen(headings[i])));
    y += lh + 6;
    rule(y);
    y += 6;
    for (int r = 0; r < kRows; ++r) {
      DrawStretchedBitmap(dc, pictures[r % 9], x0, y + 1, 22, 14);
      // Rows 0, 5, 10, 15 and 20 are red, so the text colour changes during the paint.
      SetTextColor(dc, r % 5 == 0 ? RGB(255, 0, 0) : RGB(0, 0, 0));
      // With TA_RIGHT the x passed to TextOut is the right edge: the letter ends at x0 + 38 and
      // the left-aligned name starts 6 pixels after it, at x0 + 44.
      SetTextAlign(dc, TA_RIGHT | TA_TOP);
      TextOut(dc, x0 + 38, y, lines[r][0], 2);
      SetTextAlign(dc, TA_LEFT | TA_TOP);
      TextOut(dc, x0 + 44, y, lines[r][1], static_cast<int>(std::strlen(lines[r][1])));
      SetTextAlign(dc, TA_RIGHT | TA_TOP);
      TextOut(dc, x0 + 224, y, lines[r][2], static_cast<int>(std::strlen(lines[r][2])));
      TextOut(dc, x0 + 320, y, lines[r][3], static_cast<int>(std::strlen(lines[r][3])));
      SetTextAlign(dc, TA_LEFT | TA_TOP);
      y += lh;
    }
    rule(y + 3);
    rule(y + 6);
    rule(y + 12);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    // The panel comes last because its height follows from y, which is 51 + 25 * lh after the
    // rows. A line height of 16 would give y = 451 and a bottom edge of 473, still inside the 480
    // of the client.
    DrawPanel(dc, RECT{x0 - 12, 18, x0 + 418, y + 22}, 4, kPanelRaised);
    DeleteDC(dc);
  }
};

void BM_PaintTableScene(benchmark::State& state) {
  Scene scene;
  scene.Paint();  // fonts and pictures are loaded before the timed paints
  // Counting starts after the warm-up paint, so what loading allocates stays out of
  // allocs_per_paint.
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    scene.Paint();
    benchmark::DoNotOptimize(scene.screen.pixels.data());
  }
  const uint64_t allocations = bench::AllocationCount() - before;
  state.counters["allocs_per_paint"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
  // kIsRate makes the library divide the iteration count by the measured time.
  state.counters["paints_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PaintTableScene)->Unit(benchmark::kMicrosecond);

}  // namespace
