// The help files built into the program, generated from resources/help/*.txt at build time.
#pragma once

namespace platform::user::help {

struct HelpFileText {
  const char* name;  // "KOVA.HLP"
  const char* text;
};

extern const HelpFileText kHelpFiles[];
extern const int kHelpFileCount;

}  // namespace platform::user::help
