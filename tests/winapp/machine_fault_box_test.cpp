// The window's box about a machine that cannot ask its drives: shown once while the fault lasts,
// though every refresh meets it again, and once more when it comes back after a refresh without
// it; the refreshes go on all the while.
#include <memory>
#include <string>

#include "platform/machine/current/current_pc.h"
#include "platform/user/session.h"
#include "tests/support/counting_pc.h"
#include "tests/winapp/kova_session.h"

namespace kova_test {
namespace {

bool faulty = false;

// The sample machine, failing as a machine does that can start no worker while `faulty` is set.
class FaultyPc : public platform::CountingPc {
 public:
  using CountingPc::CountingPc;
  std::string TakeMachineFault() override {
    return faulty ? "cannot start a process to ask the drives: Resource temporarily unavailable"
                  : "";
  }
};

bool SetFault(const std::string& arguments, std::string*) {
  faulty = arguments == "on";
  return true;
}

using MachineFaultBox = KovaSession;

TEST_F(MachineFaultBox, OnceWhileItLastsAndAgainWhenItComesBack) {
  UseMachine("three_drives.pc");
  WriteIni("[KOVA]\nUpdateRate=1\n");
  auto sample = platform::UsePc(std::make_unique<platform::SimulatedPc>(platform::SimMachine{}));
  auto wrapped = std::make_unique<FaultyPc>(std::move(sample));
  FaultyPc* pc = wrapped.get();
  platform::UsePc(std::move(wrapped));
  platform::user::RegisterScriptCommand("fault", SetFault);
  faulty = true;
  // The box of the first scan, closed; three refreshes meeting the fault; one without it; one
  // meeting it again, whose box is closed; one more.
  EXPECT_EQ(Run("wait 200\nkey Enter\nwait 3000\nfault off\nwait 1000\nfault on\nwait 1000\n"
                "key Enter\nwait 1000\ncheck end\nstop\n"),
            0);
  faulty = false;
  const auto boxes = Trace("messagebox");
  ASSERT_EQ(boxes.size(), 2u);
  for (const auto& box : boxes)
    EXPECT_EQ(box[1], "Cannot start a process to ask the drives: Resource temporarily unavailable");
  // The first scan and one survey a second, with the box open or not.
  EXPECT_GE(pc->Calls().freeSpace, 6u * 3u);
  EXPECT_EQ(At("end").lines[1].substr(0, 4), "  C:");
}

}  // namespace
}  // namespace kova_test
