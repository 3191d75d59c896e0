// The main window for the views: a window of the program's class, size and menu, run by its own
// window procedure (which makes the drawing objects and scans at creation and paints through the
// views), on a fresh 640 x 480 headless desktop. The drives come from a simulated PC; the trace
// can be recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/session.h"
#include "platform/user/user.h"
#include "tests/platform/scratch_folder.h"
#include "tests/support/trace_file.h"
#include "tests/survey/survey_fixture.h"

namespace views_test {

// What the paint handler saw: paints and erases since the last reset.
struct PaintCounts {
  int paints = 0;
  int erases = 0;
};
extern PaintCounts Counts;

class MainWindowTest : public survey_test::SurveyTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Hides every drive, as unticking them all in the Drives menu does.
  static void HideEveryDrive();
  // The window at 92, 90, 456 x 240 (4.75 inches wide, centred), shown, after the first scan of
  // the current machine that its creation runs, with the skip marks and ChartMode that the test
  // set written to its configuration. Its first paint is pending.
  HWND OpenWindow();
  // Runs the pending paints, as the message loop would.
  static void Paint();
  // Paints the whole client area again, erasing it first, recording a fresh trace: answers the
  // text lines drawn.
  std::vector<test_support::TraceFields> RepaintAll();
  // The window as it stands on the desktop, frame and menu bar included.
  static platform::gdi::Surface WindowPicture();
  static RECT WindowRect();

  // Starts recording the trace into a fresh file (again: from an empty one); TraceLines gives
  // what it holds so far, each line split at its tabs, TextLines its `text` lines.
  void RecordTrace();
  std::vector<test_support::TraceFields> TraceLines() const;
  std::vector<test_support::TraceFields> TextLines() const;

 private:
  ScratchFolder configFolder_;
  std::unique_ptr<test_support::TraceFile> trace_;
};

}  // namespace views_test
