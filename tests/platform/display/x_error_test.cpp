// The SDL display's answer to X errors: SDL's late wake-up event to a window the program has just
// closed fails with BadWindow, and that must not end the program (it did, through Xlib's own
// handler, before the program could say why its wait ended); any other error still does.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_program.h"
#include "tests/support/x_server.h"

namespace {

TEST(XErrors, AnEventToAGoneWindowIsPassedOverAndOtherErrorsStillEndTheProgram) {
  test_support::VirtualX x;
  std::string why;
  if (!x.Start(320, 240, &why))
    GTEST_SKIP() << why << "; X errors under SDL are not tested";
  const struct {
    const char* request;
    int exitCode;
    const char* output;
    const char* error;  // found in standard error
  } cases[] = {
      {"send", 0, "went on\n", ""},
      {"map", 1, "", "BadWindow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    ova_test::ProgramRun run;
    run.arguments = {c.request};
    run.variables = {{"DISPLAY", x.Display()},
                     {"WAYLAND_DISPLAY", ""},
                     {"SDL_VIDEODRIVER", "x11"},
                     {"ASAN_OPTIONS", "detect_leaks=0"}};
    const ova_test::ProgramResult r =
        ova_test::RunProgram(std::string(OVAMETRIC_BINARY_DIR) + "/tests/x_error_probe", run);
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(r.exitCode, c.exitCode) << r.error;
    EXPECT_EQ(r.output, c.output);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}

}  // namespace
