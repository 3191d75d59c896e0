// The request lines of the single-instance socket, written and read.
#include "platform/user/internal/instance_protocol.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A name on the wire: "-" for none, else the bytes with blanks and controls as %XX.
std::string Encode(LPCSTR name) {
  // A null name and an empty one stay apart on the wire: null gives "-", "" gives "=", and a name
  // that is itself "-" gives "=-".
  if (name == nullptr)
    return "-";
  std::string out = "=";
  for (const char* p = name; *p != '\0'; ++p) {
    // Unsigned, so that bytes from 0x80 up compare as large values and print as two hex digits;
    // "My App" becomes "=My%20App".
    const auto c = static_cast<unsigned char>(*p);
    if (c <= ' ' || c == '%' || c >= 0x7F) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

bool Decode(const std::string& text, std::string* name, bool* none) {
  if (text == "-") {
    *none = true;
    return true;
  }
  *none = false;
  if (text.empty() || text[0] != '=')
    return false;
  name->clear();
  for (size_t i = 1; i < text.size(); ++i) {
    // Both digits must lie inside the text; a '%' too near the end is kept as an ordinary
    // character.
    if (text[i] == '%' && i + 2 < text.size()) {
      const std::string hex = text.substr(i + 1, 2);
      name->push_back(static_cast<char>(std::strtol(hex.c_str(), nullptr, 16)));
      i += 2;
    } else {
      name->push_back(text[i]);
    }
  }
  return true;
}

}  // namespace

namespace platform::user {

std::string FindRequest(LPCSTR className, LPCSTR windowName) {
  // Encode leaves no blank in a name, so the two spaces here are the only ones and the parser can
  // split on them: "Main" and null give "FIND =Main -".
  return "FIND " + Encode(className) + " " + Encode(windowName);
}

std::string ShowRequest(long window, int command) {
  return "SHOW " + std::to_string(window) + " " + std::to_string(command);
}

std::string FocusRequest(long window) {
  return "FOCUS " + std::to_string(window);
}

std::string IconicRequest(long window) {
  return "ICONIC " + std::to_string(window);
}

bool ParseInstanceRequest(const std::string& line, InstanceRequest* request) {
  char verb[16] = {};
  char a[512] = {};
  char b[512] = {};
  // Each width is one less than its buffer, leaving room for the terminator. An empty line fills
  // nothing, so the zeroed verb matches no request and the answer is false.
  const int n = std::sscanf(line.c_str(), "%15s %511s %511s", verb, a, b);
  *request = InstanceRequest{};
  if (n >= 3 && std::strcmp(verb, "FIND") == 0) {
    request->verb = InstanceVerb::kFind;
    // The window name is decoded only once the class name has been accepted.
    return Decode(a, &request->className, &request->noClassName) &&
           Decode(b, &request->windowName, &request->noWindowName);
  }
  request->window = std::strtol(a, nullptr, 10);
  if (std::strcmp(verb, "ICONIC") == 0) {
    request->verb = InstanceVerb::kIconic;
    return true;
  }
  if (n >= 3 && std::strcmp(verb, "SHOW") == 0) {
    request->verb = InstanceVerb::kShow;
    request->command = std::strtol(b, nullptr, 10);
    return true;
  }
  if (std::strcmp(verb, "FOCUS") == 0) {
    request->verb = InstanceVerb::kFocus;
    return true;
  }
  return false;
}

}  // namespace platform::user
