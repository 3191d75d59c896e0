// A save of the configuration killed at each of its system calls leaves KOVA.INI either as it
// was or as the save writes it, whole, and the next save leaves no temporary file behind.
#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/scratch_folder.h"

namespace {

const std::string kProgram = OVAMETRIC_BINARY_DIR "/tests/save_configuration";

// A large KOVA.INI as a person keeps it: comments, other sections, the program's keys among
// others, limits of drives that are not there now.
std::string LargeSettings() {
  std::string text = "; Settings of the drive-space window\r\n[Other Program]\r\n";
  for (int i = 0; i < 2000; ++i)
    text += "Entry" + std::to_string(i) + "=some value " + std::to_string(i) + "\r\n";
  text +=
      "\r\n[KOVA]\r\n; view and "
      "refresh\r\nChartDisplay=0\r\nOnTop=0\r\nUpdateRate=10\r\nSkipDrive=C,E\r\n";
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    text += std::string("FreeA").replace(4, 1, 1, letter) + "=7\r\n";
    text += std::string("PercA").replace(4, 1, 1, letter) + "=3\r\n";
  }
  text += "\r\n[Last]\r\nkey=value\r\n";
  return text;
}

std::vector<std::string> TemporaryFiles(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != "KOVA.INI")
      found.push_back(name);
  }
  return found;
}

// Runs the program on `folder` untraced; true when it exited 0.
bool SaveOnce(const std::string& folder) {
  const pid_t child = fork();
  if (child == 0) {
    execl(kProgram.c_str(), kProgram.c_str(), folder.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

enum class Outcome { kKilled, kFinished, kNoTrace };

// Runs the program traced and kills it as it enters its `stopAt`-th system call of the save.
Outcome SaveKilledAt(const std::string& folder, int stopAt) {
  const pid_t child = fork();
  if (child == 0) {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
      _exit(126);
    execl(kProgram.c_str(), kProgram.c_str(), folder.c_str(), "traced",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);  // stopped at the exec
  if (!WIFSTOPPED(status)) {
    return Outcome::kNoTrace;
  }
  ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  // Run to the program's own stop before the save.
  ptrace(PTRACE_CONT, child, nullptr, nullptr);
  waitpid(child, &status, 0);
  if (!WIFSTOPPED(status) || WSTOPSIG(status) != SIGSTOP) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return Outcome::kNoTrace;
  }
  int entered = 0;
  bool inCall = false;
  for (;;) {
    ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
    waitpid(child, &status, 0);
    if (WIFEXITED(status) || WIFSIGNALED(status))
      return Outcome::kFinished;
    if (WIFSTOPPED(status) && WSTOPSIG(status) == (SIGTRAP | 0x80)) {
      inCall = !inCall;
      if (inCall && entered++ == stopAt) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return Outcome::kKilled;
      }
    }
  }
}

TEST(SaveKill, AKillAtAnyStepLeavesTheOldFileOrTheNewOneWhole) {
  const std::string old = LargeSettings();
  ScratchFolder reference;
  reference.Write("KOVA.INI", old);
  ASSERT_TRUE(SaveOnce(reference.Path()));
  const std::string saved = reference.Read("KOVA.INI");
  ASSERT_NE(saved, old);
  ASSERT_NE(saved.find("UpdateRate=25\r\n"), std::string::npos);
  ASSERT_NE(saved.find("Entry1999=some value 1999\r\n"), std::string::npos);

  ScratchFolder folder;
  int killed = 0, sawOld = 0, sawNew = 0;
  for (int step = 0; step < 10000; ++step) {
    folder.Write("KOVA.INI", old);
    const Outcome outcome = SaveKilledAt(folder.Path(), step);
    if (outcome == Outcome::kNoTrace)
      GTEST_SKIP() << "this system does not let a test trace its child (ptrace refused)";
    const std::string after = folder.Read("KOVA.INI");
    ASSERT_TRUE(after == old || after == saved) << "killed at system call " << step;
    (after == old ? sawOld : sawNew)++;
    if (outcome == Outcome::kFinished)
      break;
    ++killed;
    // The next save finds the file it left and cleans up what the killed one left.
    ASSERT_TRUE(SaveOnce(folder.Path()));
    EXPECT_EQ(folder.Read("KOVA.INI"), saved) << "after a kill at system call " << step;
    EXPECT_EQ(TemporaryFiles(folder.Path()), std::vector<std::string>{})
        << "after a kill at " << step;
  }
  EXPECT_GT(killed, 5) << "the save made too few system calls to be tried at each";
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
  RecordProperty("kills", killed);
}

}  // namespace
