// Why the current machine could not ask its drives, for the editions to tell the user.
#pragma once

#include <string>

namespace platform {

// What kept the machine from asking its drives since this was last asked, in words starting in
// lower case; empty when nothing did. Asking takes it: the next answer tells of later calls.
std::string TakeMachineFault();

}  // namespace platform
