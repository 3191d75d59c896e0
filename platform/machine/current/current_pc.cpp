#include "platform/machine/current/current_pc.h"

#include "platform/simulated/simulated_pc.h"

namespace platform {
namespace {

std::unique_ptr<Pc>& Slot() {
  static std::unique_ptr<Pc> pc = std::make_unique<SimulatedPc>(SimMachine{});
  return pc;
}

}  // namespace

Pc& CurrentPc() {
  return *Slot();
}

std::unique_ptr<Pc> UsePc(std::unique_ptr<Pc> pc) {
  std::unique_ptr<Pc> previous = std::move(Slot());
  Slot() = std::move(pc);
  return previous;
}

}  // namespace platform
