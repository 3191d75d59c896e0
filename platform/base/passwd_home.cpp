/*
 * Finds a user's home folder by scanning passwd text from the top; the first line whose third
 * field equals the uid in decimal wins.
 */
#include <sstream>

#include "platform/base/login_home.h"

namespace platform {

std::string HomeFolderInPasswd(const std::string& passwd, unsigned uid) {
  std::istringstream lines(passwd);
  std::string line;
  const std::string wanted = std::to_string(uid);
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    std::string fields[7];
    int count = 0;
    size_t start = 0;
    while (count < 7) {
      const size_t end = line.find(':', start);
      fields[count++] =
          line.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (end == std::string::npos)
        break;
      start = end + 1;
    }
    // Six fields are enough, so a line without a shell counts. Text is compared, not numbers:
    // "01000" does not match 1000.
    if (count >= 6 && fields[2] == wanted)
      return fields[5];
  }
  return "";
}

}  // namespace platform
