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

// The banner, the header and the rules as OVA prints them, to build expected output from.
extern const std::string kBanner;  // "\n", the banner line and the double rule
extern const std::string kRule;
extern const std::string kDoubleRule;
extern const std::string kHeader;

}  // namespace ova_test
