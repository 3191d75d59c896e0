// Reading what a file descriptor holds, to its end.
#pragma once

#include <string>

namespace platform {

// Appends everything `fd` yields until its end to `text`, going on after interruptions. Returns
// false when a read fails; what was read before stays in `text`.
bool AppendUntilEnd(int fd, std::string& text);

}  // namespace platform
