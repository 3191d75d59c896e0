#include "winapp/machine_fault_box.h"

#include <cctype>
#include <string>

#include "platform/machine/current/machine_fault.h"
#include "winstate/app_names.h"

namespace {

bool told = false;  // the fault that lasts has been shown

}  // namespace

void TellMachineFault(HWND window) {
  std::string fault = platform::TakeMachineFault();
  if (fault.empty()) {
    told = false;
    return;
  }
  // A timer tick during the box runs another refresh, which finds the fault told.
  if (told)
    return;
  told = true;
  fault[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(fault[0])));
  MessageBox(window, fault.c_str(), kCaption, MB_OK | MB_ICONEXCLAMATION);
}
