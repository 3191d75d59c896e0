#include "platform/machine/current/current_pc.h"

#include "platform/simulated/simulated_pc.h"

namespace platform {
namespace {

// The current machine; null until one is chosen or asked for, so that a program that chooses at
// its start never builds the empty one. When the program ends the machine is told so and is not
// destroyed: its memory goes with the program, and freeing a host's large mount table piece by
// piece took longer than the rest of the program's end.
struct CurrentMachine {
  Pc* pc = nullptr;
  ~CurrentMachine() {
    if (pc != nullptr)
      pc->ProgramEnds();
  }
};
CurrentMachine current;

}  // namespace

Pc& CurrentPc() {
  if (current.pc == nullptr)
    current.pc = new SimulatedPc(SimMachine{});
  return *current.pc;
}

std::unique_ptr<Pc> UsePc(std::unique_ptr<Pc> pc) {
  std::unique_ptr<Pc> previous(current.pc);
  current.pc = pc.release();
  return previous;
}

}  // namespace platform
