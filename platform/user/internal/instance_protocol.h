// The lines two copies of the program exchange over the single-instance socket. A request is one
// line: "FIND class title" (each name "-" for none, else "=" and its bytes with blanks, controls
// and '%' as %XX), "SHOW window command", "FOCUS window" or "ICONIC window", where a window is the
// first copy's number for it. The answer is one line: a window number for FIND, else "1" or "0".
#pragma once

#include <string>

#include "platform/user/user_types.h"

namespace platform::user {

enum class InstanceVerb { kFind, kShow, kFocus, kIconic };

struct InstanceRequest {
  InstanceVerb verb = InstanceVerb::kFind;
  // FIND: the names asked for, each absent when its flag is set.
  std::string className;
  std::string windowName;
  bool noClassName = false;
  bool noWindowName = false;
  // SHOW, FOCUS, ICONIC: the window; SHOW: the show command.
  long window = 0;
  long command = 0;
};

std::string FindRequest(LPCSTR className, LPCSTR windowName);
std::string ShowRequest(long window, int command);
std::string FocusRequest(long window);
std::string IconicRequest(long window);

// False for a line that is no request this side knows, or whose names do not decode.
bool ParseInstanceRequest(const std::string& line, InstanceRequest* request);

}  // namespace platform::user
