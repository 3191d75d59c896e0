// "&Print..." through the program's real window on the sample PC, headless, walked by scripts as a
// person would: a page printed into a PDF file and rendered back, the print dialog cancelled,
// Cancel in "Printing OVA" while the abort procedure runs, a destination that fails, timers going
// on while the page is produced, and printing through a CUPS scheduler of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "dialogs/dialog_commands.h"
#include "dialogs/printing.h"
#include "platform/commdlg/print_dialog_boxes.h"
#include "platform/kernel/kernel.h"
#include "platform/user/session.h"
#include "survey/drive_table.h"
#include "tests/support/child_process.h"
#include "tests/support/dev_full.h"
#include "tests/support/golden_image.h"
#include "tests/support/pdf_pages.h"
#include "tests/support/private_cups_server.h"
#include "tests/winapp/kova_session.h"
#include "winstate/window_state.h"

namespace kova_test {
namespace {

// What the print command left at a point of the script.
struct PrintNote {
  bool windowEnabled = false;
  bool printingDialog = false;  // "Printing OVA" exists
  int cancelled = 0;
  int dialogs = 0;
};
std::map<std::string, PrintNote>& Notes() {
  static std::map<std::string, PrintNote> notes;
  return notes;
}

bool NotePrinting(const std::string& name, std::string*) {
  PrintNote n;
  n.windowEnabled = IsWindowEnabled(MainWindow) != FALSE;
  n.printingDialog = PrintingState.PrintDialog != nullptr && IsWindow(PrintingState.PrintDialog);
  n.cancelled = PrintingState.PrintCancelled;
  n.dialogs = platform::user::LiveDialogs();
  Notes()[name] = n;
  return true;
}

std::map<std::string, platform::gdi::Surface>& Pictures() {
  static std::map<std::string, platform::gdi::Surface> pictures;
  return pictures;
}

// "picture NAME": the desktop as it is now.
bool TakePicture(const std::string& name, std::string*) {
  Pictures()[name] = platform::user::ComposeDesktop();
  return true;
}

// Whether the trace shows anything drawn on a printer page.
bool DrewOnAPage(const std::vector<std::vector<std::string>>& texts) {
  for (const auto& line : texts)
    if (line.size() > 1 && line[1] == "page")
      return true;
  return false;
}

// `text` with its blanks trimmed and every run of blanks inside made one.
std::string OneBlankApart(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c != ' ' && c != '\t')
      out += c;
    else if (!out.empty() && out.back() != ' ')
      out += ' ';
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

int printResult = -1;

// "print": the command run at once, as the window procedure runs it, keeping its answer; the
// lines after it are the user's input to its dialogs.
bool PrintNow(const std::string&, std::string*) {
  printResult = static_cast<int>(PrintTable(MainWindow));
  return true;
}

// "tick": eleven seconds pass at once, so the refresh timer falls due.
bool Tick(const std::string&, std::string*) {
  platform::user::AdvanceClock(11000);
  return true;
}

std::map<std::string, std::vector<std::string>>& Lists() {
  static std::map<std::string, std::vector<std::string>> lists;
  return lists;
}

// "printers NAME": the items of the Print dialog's list, the selected one marked with "> ".
bool NotePrinters(const std::string& name, std::string* error) {
  HWND list = GetDlgItem(platform::user::ScriptDialog(), platform::commdlg::kPrinterListId);
  if (list == nullptr) {
    *error = "no printer list";
    return false;
  }
  std::vector<std::string>& items = Lists()[name];
  items.clear();
  const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  const int selected = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  for (int i = 0; i < count; ++i) {
    std::string text(static_cast<size_t>(SendMessage(list, LB_GETTEXTLEN, i, 0)), '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    items.push_back((i == selected ? "> " : "") + text);
  }
  return true;
}

class PrintCommand : public KovaSession {
 protected:
  void SetUp() override {
    KovaSession::SetUp();
    Notes().clear();
    PrintingState = PrintingStateData{};
    platform::user::RegisterScriptCommand("printing", NotePrinting);
    platform::user::RegisterScriptCommand("tick", Tick);
    platform::user::RegisterScriptCommand("picture", TakePicture);
    platform::user::RegisterScriptCommand("print", PrintNow);
    platform::user::RegisterScriptCommand("printers", NotePrinters);
    Lists().clear();
    printResult = -1;
    Pictures().clear();
    Keep("CUPS_SERVER", "/nonexistent/ovametric-test/cups.sock");  // no printers: only the file
    Keep("LC_ALL", "C");                                           // A4 paper
    UseMachineFile(std::string(OVAMETRIC_SOURCE_DIR) + "/docs/sample.pc");
    blocksBefore = LiveGlobalBlocks();
    instancesBefore = LiveProcInstances();
  }
  void TearDown() override {
    EXPECT_EQ(LiveGlobalBlocks(), blocksBefore) << "the device blocks are freed";
    EXPECT_EQ(LiveProcInstances(), instancesBefore);
    for (auto& [name, value] : saved) {
      if (value.first)
        ::setenv(name.c_str(), value.second.c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
    KovaSession::TearDown();
  }
  void Keep(const std::string& name, const std::string& value) {
    if (saved.count(name) == 0) {
      const char* old = std::getenv(name.c_str());
      saved[name] = {old != nullptr, old != nullptr ? old : ""};
    }
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  // The script that picks "Print to file (PDF)" and names the file.
  std::string PrintToFile(const std::string& path) const {
    return MenuItem(IDM_PRINT) + "key End\nkey Enter\n" + test_support::TypeText(path) +
           "key Enter\n";
  }
  size_t FilesIn(const std::string& folder) const {
    size_t count = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++count;
    return count;
  }
  std::string OutFolder() const {
    const std::string folder = scratch_.File("out");
    std::filesystem::create_directories(folder);
    return folder;
  }
  std::map<std::string, std::pair<bool, std::string>> saved;
  int blocksBefore = 0;
  int instancesBefore = 0;
};

TEST_F(PrintCommand, TheTableComesOutAsOnePdfPageOfTheReviewedLook) {
  if (!test_support::PopplerInstalled())
    GTEST_SKIP() << "pdfinfo and pdftoppm are not installed (scripts/setup.sh installs them)";
  const std::string path = OutFolder() + "/table.pdf";
  EXPECT_EQ(Run("wait 500\n" + PrintToFile(path) +
                "printing during\npicture during\ncheck printed\nwait 100\nprinting after\n"),
            0);
  EXPECT_TRUE(test_support::MatchesGolden("print_while_printing", Pictures()["during"]));
  EXPECT_FALSE(Notes()["during"].windowEnabled) << "the main window takes no input meanwhile";
  EXPECT_TRUE(Notes()["during"].printingDialog);
  EXPECT_TRUE(Notes()["after"].windowEnabled);
  EXPECT_FALSE(Notes()["after"].printingDialog);
  EXPECT_EQ(Notes()["after"].dialogs, 0);
  EXPECT_EQ(FilesIn(OutFolder()), 1u);
  const test_support::PdfFacts facts = test_support::ReadPdfFacts(path);
  ASSERT_TRUE(facts.valid);
  EXPECT_EQ(facts.pages, 1);
  EXPECT_EQ(facts.title, "Ovametric");
  EXPECT_NEAR(facts.widthPt, 595.2, 0.01);  // A4 at 300 dpi: 2480 x 3508 dots
  platform::gdi::Surface page;
  ASSERT_TRUE(test_support::RenderPdfPage(path, 1, 300, &page));
  EXPECT_TRUE(test_support::MatchesGolden("print_sample_page", page));
  EXPECT_EQ(Trace("job").at(0), (std::vector<std::string>{"job", "file", path, "written"}));

  // The page carries its text: every line of the table, and the heading, as pdftotext reads
  // them (blanks between columns count as one; the type symbol in front is a picture).
  std::vector<std::string> found;
  std::istringstream text(test_support::PdfText(path));
  for (std::string line; std::getline(text, line);) found.push_back(OneBlankApart(line));
  std::vector<std::string> expected = {"Ovametric"};
  for (const std::string& line : At("printed").lines)
    if (line.size() > 2 && !OneBlankApart(line.substr(2)).empty())
      expected.push_back(OneBlankApart(line.substr(2)));
  ASSERT_GT(expected.size(), 5u);
  std::string all;
  for (const std::string& line : found) all += line + "\n";
  for (const std::string& line : expected)
    EXPECT_NE(std::find(found.begin(), found.end(), line), found.end())
        << "\"" << line << "\" is not in the PDF's text:\n"
        << all;
}

TEST_F(PrintCommand, ACancelledPrintDialogPrintsNothing) {
  const std::string cancels[] = {"key Escape\n", "key End\nkey Enter\nkey Escape\nkey Escape\n"};
  for (const std::string& cancel : cancels) {
    SCOPED_TRACE(cancel);
    Notes().clear();
    FreshTrace();
    EXPECT_EQ(
        Run("wait 500\n" + MenuItem(IDM_PRINT) + "picture print\n" + cancel + "printing after\n"),
        0);
    EXPECT_TRUE(Notes()["after"].windowEnabled);
    EXPECT_EQ(Notes()["after"].dialogs, 0);
    EXPECT_TRUE(Trace("printer").empty());
    EXPECT_TRUE(Trace("job").empty());
    EXPECT_FALSE(DrewOnAPage(Trace("text")));
    if (std::string(cancel) == "key Escape\n") {
      EXPECT_TRUE(test_support::MatchesGolden("print_dialog_no_server", Pictures()["print"]));
    }
    platform::user::ResetForTest();
    ResetWindowState();
    ResetDriveTable();
  }
}

// A folder whose path is `length` characters long, made of names short enough for any file system.
std::string FolderOfLength(const std::string& base, size_t length) {
  std::string folder = base;
  while (folder.size() < length) {
    const size_t room = length - folder.size() - 1;
    folder += "/" + std::string(std::min<size_t>(room == 0 ? 1 : room, 60), 'd');
  }
  std::filesystem::create_directories(folder);
  return folder;
}

TEST_F(PrintCommand, ALongFileNameIsWrittenWholeOrRefusedNeverCutOntoAnotherFile) {
  const std::string folder = FolderOfLength(OutFolder(), 245);
  ASSERT_EQ(folder.size(), 245u);
  const std::string kept = folder + "/important";
  std::ofstream(kept) << "keep me\n";
  // 259 characters: past the 255 a window's text once held.
  const std::string path = kept + ".pdf";
  EXPECT_EQ(Run("wait 500\n" + PrintToFile(path) + "wait 100\nprinting after\n"), 0);
  EXPECT_TRUE(test_support::ReadFile(kept) == "keep me\n") << "the PDF went over " << kept;
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  EXPECT_EQ(Trace("job").at(0), (std::vector<std::string>{"job", "file", path, "written"}));

  // A name past what the field holds: the part that fitted would name another file.
  platform::user::ResetForTest();
  ResetWindowState();
  ResetDriveTable();
  FreshTrace();
  const std::string tooLong = FolderOfLength(OutFolder(), 1019) + "/important";
  const std::string cut = tooLong.substr(0, 1023);
  EXPECT_EQ(Run("wait 500\n" + PrintToFile(tooLong) + "printing refused\nkey Enter\n" +
                "key Escape\nkey Escape\nprinting after\n"),
            0);
  EXPECT_EQ(Notes()["refused"].dialogs, 2) << "both dialogs stay, under the message";
  const auto boxes = Trace("messagebox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].at(1).find("longer than 1023"), std::string::npos) << boxes[0].at(1);
  EXPECT_FALSE(std::filesystem::exists(cut));
  EXPECT_TRUE(Trace("job").empty());
  EXPECT_TRUE(Notes()["after"].windowEnabled);
}

TEST_F(PrintCommand, CancelWhileThePageIsProducedAbortsTheJobAndFreesTheWindow) {
  const std::string path = OutFolder() + "/table.pdf";
  EXPECT_EQ(Run("wait 500\n" + PrintToFile(path) +
                "key Alt+F4\nprinting still\n" +  // its Close is greyed
                ClickItem(IDCANCEL) +  // "Cancel" in "Printing OVA", taken by the abort procedure
                "printing cancelled\n"
                "wait 100\n" +
                MenuItem(IDM_CHART) + "check chart\n"),  // the window works at once
            0);
  EXPECT_TRUE(Notes()["still"].printingDialog);
  EXPECT_EQ(Notes()["still"].cancelled, 0);
  EXPECT_EQ(Notes()["cancelled"].cancelled, 1);
  EXPECT_TRUE(Notes()["cancelled"].windowEnabled);
  EXPECT_FALSE(Notes()["cancelled"].printingDialog);
  EXPECT_TRUE(At("chart").chartChecked);
  EXPECT_EQ(FilesIn(OutFolder()), 0u) << "no file, not even a partial one";
  EXPECT_EQ(Trace("job").at(0), (std::vector<std::string>{"job", "file", path, "aborted"}));
}

TEST_F(PrintCommand, ADestinationThatFailsPrintsNothingAndFreesTheWindow) {
  // A device that takes no bytes: the page is made, but the document cannot go into it.
  if (const std::string missing = test_support::DevFullMissing(); !missing.empty())
    GTEST_SKIP() << missing;
  EXPECT_EQ(Run("wait 500\n" + PrintToFile("/dev/full") + "wait 100\nprinting after\n"), 0);
  EXPECT_TRUE(Notes()["after"].windowEnabled);
  EXPECT_EQ(Notes()["after"].dialogs, 0);
  EXPECT_EQ(test_support::DevFullMissing(), "") << "the device is still the device";
  EXPECT_EQ(Trace("job").at(0), (std::vector<std::string>{"job", "file", "/dev/full", "failed"}));
}

TEST_F(PrintCommand, ANameThatStandsForNoFileIsRefusedAndTheDialogStaysOpen) {
  const std::string out = OutFolder();
  std::filesystem::create_directories(out + "/taken");
  std::filesystem::create_symlink(out + "/gone.pdf", out + "/dangling");
  const struct {
    std::string name;
    std::string reason;
  } cases[] = {
      {out + "/taken", "it is a folder"},
      {out + "/dangling", "it is a link to nothing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::user::ResetForTest();
    ResetWindowState();
    ResetDriveTable();
    Notes().clear();
    FreshTrace();
    // The refusal is answered, the name is still asked for (Escape leaves the file dialog, then
    // the print dialog), and nothing is printed.
    EXPECT_EQ(Run("wait 500\n" + PrintToFile(c.name) +
                  "key Enter\nprinting refused\nkey Escape\nkey Escape\nprinting after\n"),
              0);
    const auto boxes = Trace("messagebox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].at(1), "Cannot print to " + c.name + ": " + c.reason + ".");
    EXPECT_EQ(Notes()["refused"].dialogs, 2) << "the print dialog and the file dialog stay open";
    EXPECT_TRUE(Notes()["after"].windowEnabled);
    EXPECT_EQ(Notes()["after"].dialogs, 0);
    EXPECT_TRUE(Trace("job").empty());
    EXPECT_FALSE(DrewOnAPage(Trace("text")));
  }
  EXPECT_TRUE(std::filesystem::is_directory(out + "/taken"));
  EXPECT_TRUE(std::filesystem::is_symlink(out + "/dangling"));
  EXPECT_EQ(FilesIn(out), 2u);
}

TEST_F(PrintCommand, TheCommandAnswersOneWhenNothingWasPrintedByChoiceOrEjectFailure) {
  const std::string out = OutFolder();
  const std::string devFullMissing = test_support::DevFullMissing();
  struct Case {
    const char* what;
    std::string input;  // to the dialogs, after the command
    int result;
  } cases[] = {
      {"printed", "key End\nkey Enter\ntype " + out + "/a.pdf\nkey Enter\n", 0},
      {"print dialog cancelled", "key Escape\n", 1},
      {"cancelled while printing",
       "key End\nkey Enter\ntype " + out + "/b.pdf\nkey Enter\n" + ClickItem(IDCANCEL), 1},
      // The page was ejected; only the end of the document failed.
      {"the document cannot go into the device", "key End\nkey Enter\ntype /dev/full\nkey Enter\n",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.input.find("/dev/full") != std::string::npos && !devFullMissing.empty()) {
      std::cout << "skipped \"" << c.what << "\": " << devFullMissing << "\n";
      continue;
    }
    platform::user::ResetForTest();
    ResetWindowState();
    ResetDriveTable();
    printResult = -1;
    EXPECT_EQ(Run("wait 500\nprint\n" + c.input + "wait 100\n"), 0);
    EXPECT_EQ(printResult, c.result);
  }
  EXPECT_TRUE(std::filesystem::exists(out + "/a.pdf"));
  EXPECT_FALSE(std::filesystem::exists(out + "/b.pdf"));
}

TEST_F(PrintCommand, RefreshesGoOnWhileThePageIsProduced) {
  const std::string path = OutFolder() + "/table.pdf";
  EXPECT_EQ(Run("wait 500\ncheck before\n" + PrintToFile(path) +
                "tick\nkey Shift\n"  // the abort procedure serves the refresh timer
                "check during\nprinting during\nwait 100\n"),
            0);
  EXPECT_FALSE(Notes()["during"].windowEnabled);
  EXPECT_TRUE(Notes()["during"].printingDialog);
  EXPECT_NE(At("during").lines, At("before").lines) << "the moving drive was surveyed again";
}

TEST_F(PrintCommand, ThroughACupsPrinter) {
  test_support::PrivateCupsServer server;
  std::string reason;
  if (!server.Start(&reason))
    GTEST_SKIP() << "no private CUPS server: " << reason;
  if (!test_support::PopplerInstalled())
    GTEST_SKIP() << "pdfinfo and pdftoppm are not installed";
  saved.erase("CUPS_SERVER");  // the server restores it
  const std::string office = server.Folder() + "/out/office.pdf";
  ASSERT_TRUE(server.AddPrinter("Office", office, true));
  ASSERT_TRUE(server.AddPrinter("Basement", server.Folder() + "/out/basement.pdf", false));
  ASSERT_TRUE(server.Tool("cupsdisable Basement"));
  // The default printer is checked: Enter prints on it.
  EXPECT_EQ(Run("wait 500\n" + MenuItem(IDM_PRINT) +
                "picture print\nkey Enter\nwait 100\nprinting after\n"),
            0);
  EXPECT_TRUE(test_support::MatchesGolden("print_dialog_cups", Pictures()["print"]));
  EXPECT_TRUE(Notes()["after"].windowEnabled);
  ASSERT_TRUE(server.WaitForCompletedJobs("Office", 1));
  const test_support::PdfFacts facts = test_support::ReadPdfFacts(office);
  EXPECT_EQ(facts.pages, 1);
  platform::gdi::Surface page;
  ASSERT_TRUE(test_support::RenderPdfPage(office, 1, 300, &page));
  EXPECT_TRUE(test_support::MatchesGolden("print_sample_page", page));
  // The stopped printer: nothing is submitted, the window is usable again.
  platform::user::ResetForTest();
  ResetWindowState();
  ResetDriveTable();
  Notes().clear();
  EXPECT_EQ(Run("wait 500\n" + MenuItem(IDM_PRINT) + "key Home\nkey Down\n" +
                "key Enter\nwait 100\nprinting after\n"),
            0);
  EXPECT_TRUE(Notes()["after"].windowEnabled);
  EXPECT_EQ(Notes()["after"].dialogs, 0);
  EXPECT_EQ(server.JobCount("Basement"), 0);
}

TEST_F(PrintCommand, EveryPrinterOfTheServerIsListedAndCanBeChosen) {
  test_support::PrivateCupsServer server;
  std::string reason;
  if (!server.Start(&reason))
    GTEST_SKIP() << "no private CUPS server: " << reason;
  saved.erase("CUPS_SERVER");  // the server restores it
  char name[16];
  for (int i = 1; i <= 29; ++i) {
    std::snprintf(name, sizeof name, "Queue%02d", i);
    ASSERT_TRUE(server.AddPrinter(name, server.Folder() + "/out/" + name + ".pdf", i == 17));
  }
  // The list: the default first, selected; the others in the server's order; the file last.
  // Then the last printer, reached with the keyboard past what the first rows show, prints.
  EXPECT_EQ(Run("wait 500\n" + MenuItem(IDM_PRINT) +
                "printers open\npicture open\nkey End\nkey Up\nprinters chosen\nkey Enter\n"
                "wait 100\nprinting after\n"),
            0);
  std::vector<std::string> expected = {"> Queue17  (Idle, default)"};
  for (int i = 1; i <= 29; ++i) {
    std::snprintf(name, sizeof name, "Queue%02d", i);
    if (i != 17)
      expected.push_back(std::string(name) + "  (Idle)");
  }
  expected.push_back("Print to file (PDF)");
  EXPECT_EQ(Lists()["open"], expected);
  ASSERT_EQ(Lists()["chosen"].size(), 30u);
  EXPECT_EQ(Lists()["chosen"][28], "> Queue29  (Idle)");
  EXPECT_TRUE(test_support::MatchesGolden("print_dialog_29_printers", Pictures()["open"]));
  EXPECT_TRUE(Notes()["after"].windowEnabled);
  EXPECT_EQ(Trace("printer").at(0), (std::vector<std::string>{"printer", "cups", "Queue29"}));
  EXPECT_TRUE(server.WaitForCompletedJobs("Queue29", 1));
  EXPECT_EQ(server.JobCount("Queue17"), 0);
}

}  // namespace
}  // namespace kova_test
