#include "platform/machine/current/current_pc.h"

#include "platform/simulated/simulated_pc.h"

namespace platform {
namespace {

// Empty until a machine is chosen or one is asked for: a program that chooses at its start
// never builds the empty one.
std::unique_ptr<Pc>& Slot() {
  static std::unique_ptr<Pc> pc;
  return pc;
}

}  // namespace

Pc& CurrentPc() {
  std::unique_ptr<Pc>& pc = Slot();
  if (pc == nullptr)
    pc = std::make_unique<SimulatedPc>(SimMachine{});
  return *pc;
}

std::unique_ptr<Pc> UsePc(std::unique_ptr<Pc> pc) {
  std::unique_ptr<Pc> previous = std::move(Slot());
  Slot() = std::move(pc);
  return previous;
}

}  // namespace platform
