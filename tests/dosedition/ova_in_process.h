// Runs OVA inside the test process on a simulated PC built in code, with the console captured.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/simulated/simulated_pc.h"

namespace ova_test {

struct RunResult {
  std::string output;  // standard output, code page 437 bytes
  std::string error;   // standard error
  int exitCode = -1;
};

class OvaInProcess : public ::testing::Test {
 protected:
  void TearDown() override;

  // Makes `pc` the current machine for the rest of the test.
  template <typename PcType>
  PcType& Use(std::unique_ptr<PcType> pc) {
    PcType& kept = *pc;
    Install(std::move(pc));
    return kept;
  }
  platform::SimulatedPc& Use(platform::SimMachine machine) {
    return Use(std::make_unique<platform::SimulatedPc>(std::move(machine)));
  }

  // OVA with these arguments (argv[0] is added) on the current machine.
  RunResult Run(std::initializer_list<std::string> arguments);
  RunResult Run(const std::vector<std::string>& arguments);

 private:
  void Install(std::unique_ptr<platform::Pc> pc);
  std::unique_ptr<platform::Pc> previous_;
  bool installed_ = false;
};

// The banner, the header and the rules as OVA prints them, to build expected output from. Inline
// here rather than defined in one source file: a test file builds tables from them at file scope,
// and an inline variable its header defines is made before the tables of every file including it,
// whatever order the files are linked in.
inline const std::string kRule = std::string(56, '\xC4') + "\n";
inline const std::string kDoubleRule = std::string(56, '\xCD') + "\n";
inline const std::string kBanner =  // "\n", the banner line and the double rule
    "\n  OVA /? = Help    Free space on every drive     v3.20  \n" + kDoubleRule;
inline const std::string kHeader = "  Drive               Total          Free        %Free \n";

}  // namespace ova_test
