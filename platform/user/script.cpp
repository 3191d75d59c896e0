// The input script: one command a line, run when the program waits for input.
#include "platform/user/internal/script.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/profile_text.h"
#include "platform/user/internal/user_state.h"
#include "platform/user/menus.h"
#include "platform/user/messages.h"
#include "platform/user/session.h"
#include "platform/user/windows.h"

namespace {

// The loaded script and how far it has run. `next` indexes the line to run next and moves past a
// line before that line runs, so no line runs twice. `ended` stays set until another script is
// loaded.
struct ScriptState {
  bool loaded = false;
  std::vector<std::string> lines;
  size_t next = 0;
  // Base for relative snapshot names; when empty, a name is used as it was given.
  std::string folder;
  std::string errors;
  bool ended = false;
};

ScriptState& State() {
  static ScriptState state;
  return state;
}

// Kept apart from ScriptState because loading a script replaces that state whole, while registered
// verbs have to outlive it.
std::map<std::string, platform::user::ScriptCommand>& Verbs() {
  static std::map<std::string, platform::user::ScriptCommand> verbs;
  return verbs;
}

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// Accepts text only if strtol consumes it to the end: "-5" gives -5, while "12x" and "" are
// refused and leave *value untouched. Range checks are left to the callers.
bool ParseNumber(const std::string& text, long* value) {
  if (text.empty())
    return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (end == nullptr || *end != '\0')
    return false;
  *value = v;
  return true;
}

// The window the script's window commands act on: the active window, else the topmost one.
HWND TargetWindow() {
  UserState& u = User();
  if (WindowOf(u.active) != nullptr)
    return u.active;
  // Windows with a nonzero `remote` stand for windows of another running copy, so the script's
  // commands pass over them.
  for (int i = 0; i < u.zCount; ++i)
    if (u.zOrder[i]->visible && u.zOrder[i]->remote == 0)
      return u.zOrder[i];
  return nullptr;
}

// Turns a key name in any letter case into its virtual key, or 0 when the name is unknown. The
// copy taken by value is lowered in place to match the table.
UINT NamedKey(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::map<std::string, UINT> keys = {
      {"enter", VK_RETURN},  {"return", VK_RETURN}, {"escape", VK_ESCAPE},  {"esc", VK_ESCAPE},
      {"tab", VK_TAB},       {"space", VK_SPACE},   {"backspace", VK_BACK}, {"delete", VK_DELETE},
      {"insert", VK_INSERT}, {"home", VK_HOME},     {"end", VK_END},        {"left", VK_LEFT},
      {"right", VK_RIGHT},   {"up", VK_UP},         {"down", VK_DOWN},      {"pageup", VK_PRIOR},
      {"pagedown", VK_NEXT}, {"alt", VK_MENU},      {"shift", VK_SHIFT},    {"ctrl", VK_CONTROL},
  };
  auto it = keys.find(name);
  if (it != keys.end())
    return it->second;
  // Needs two characters so that a plain "f" falls through to the letter case below. "f5" parses
  // to 5 and gives VK_F1 + 4; "f13" fails the range and ends as 0.
  if (name.size() >= 2 && name[0] == 'f') {
    long n = 0;
    if (ParseNumber(name.substr(1), &n) && n >= 1 && n <= 12)
      return VK_F1 + static_cast<UINT>(n - 1);
  }
  // The virtual key of a letter or digit is its upper-case character code, so "a" gives 'A'.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return static_cast<UINT>(std::toupper(static_cast<unsigned char>(name[0])));
  return 0;
}

// Resolves the whole combination before injecting anything, so a misspelt key cannot leave a
// modifier held down. "Alt+F4" puts VK_MENU in `held`, leaves "F4" in `rest`, then sends Alt down,
// F4 down, F4 up, Alt up.
bool PressKey(const std::string& keys, std::string* error) {
  std::string rest = keys;
  std::vector<UINT> held;
  for (;;) {
    const size_t plus = rest.find('+');
    // A plus sign in first or last place is not a separator, so "ctrl+" stays whole and is
    // reported as an unknown key.
    if (plus == std::string::npos || plus == 0 || plus + 1 >= rest.size())
      break;
    const UINT modifier = NamedKey(rest.substr(0, plus));
    if (modifier != VK_MENU && modifier != VK_SHIFT && modifier != VK_CONTROL) {
      *error = "unknown modifier in \"" + keys + "\"";
      return false;
    }
    held.push_back(modifier);
    rest = rest.substr(plus + 1);
  }
  const UINT vk = NamedKey(rest);
  if (vk == 0) {
    *error = "unknown key \"" + rest + "\"";
    return false;
  }
  for (UINT m : held) platform::user::InjectKey(m, true);
  platform::user::InjectKey(vk, true);
  platform::user::InjectKey(vk, false);
  // Modifiers are let go in the reverse of the order they were pressed, as nested holds.
  for (auto it = held.rbegin(); it != held.rend(); ++it) platform::user::InjectKey(*it, false);
  return true;
}

// Exactly two words are wanted. A third is caught by `extra`; a missing one leaves its string
// empty, which ParseNumber refuses. On false, *a may already have been written.
bool TwoNumbers(const std::string& args, long* a, long* b) {
  std::istringstream in(args);
  std::string x, y, extra;
  in >> x >> y;
  if (in >> extra)
    return false;
  return ParseNumber(x, a) && ParseNumber(y, b);
}

// What a line did, which decides how RunStep goes on: kInput, kWait and kStop hand control back to
// its caller, while kNothing and kError let it continue with the next line.
enum class Outcome { kInput, kWait, kNothing, kStop, kError };

Outcome RunLine(const std::string& line, DWORD* waitMs, std::string* error) {
  const size_t space = line.find_first_of(" \t");
  std::string verb = space == std::string::npos ? line : line.substr(0, space);
  // Only the ends are trimmed; blanks inside the arguments survive, which matters to `type` and to
  // file names with spaces.
  const std::string args = space == std::string::npos ? "" : Trim(line.substr(space));
  for (char& c : verb) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  UserState& u = User();
  if (verb == "wait") {
    long ms = 0;
    if (!ParseNumber(args, &ms) || ms < 0) {
      *error = "wait needs milliseconds";
      return Outcome::kError;
    }
    *waitMs = static_cast<DWORD>(ms);
    return Outcome::kWait;
  }
  if (verb == "menu") {
    long id = 0;
    HWND target = TargetWindow();
    // The number must fit the low word of WM_COMMAND's WPARAM; the high word stays 0, which marks
    // the command as coming from a menu.
    if (!ParseNumber(args, &id) || id <= 0 || id > 0xFFFF) {
      *error = "menu needs a command number";
      return Outcome::kError;
    }
    HMENU menu = GetMenu(target);
    const UINT state = GetMenuState(menu, static_cast<UINT>(id), MF_BYCOMMAND);
    if (target == nullptr || state == 0xFFFFFFFF) {
      *error = "no menu item " + args + " in the active window";
      return Outcome::kError;
    }
    // A user could not choose such an item either, nor reach the menu of a window disabled by a
    // modal dialog, so the line fails instead of posting.
    if ((state & (MF_GRAYED | MF_DISABLED)) != 0 || !IsWindowEnabled(target)) {
      *error = "menu item " + args + " is greyed";
      return Outcome::kError;
    }
    // Posted rather than sent: the step returns first, and the program handles the command when it
    // reads its queue. A handler that opens a modal dialog therefore does not hold up this call.
    PostMessage(target, WM_COMMAND, static_cast<WPARAM>(id), 0);
    return Outcome::kInput;
  }
  if (verb == "click" || verb == "click-client") {
    long x = 0, y = 0;
    if (!TwoNumbers(args, &x, &y)) {
      *error = verb + " needs X Y";
      return Outcome::kError;
    }
    POINT p = {static_cast<LONG>(x), static_cast<LONG>(y)};
    if (verb == "click-client") {
      HWND target = TargetWindow();
      if (target == nullptr) {
        *error = "no window to click in";
        return Outcome::kError;
      }
      // InjectClick takes screen points, so the client point is converted first.
      ClientToScreen(target, &p);
    }
    platform::user::InjectClick(p.x, p.y);
    return Outcome::kInput;
  }
  if (verb == "mouse-down" || verb == "mouse-move" || verb == "mouse-up") {
    long x = 0, y = 0;
    if (!TwoNumbers(args, &x, &y)) {
      *error = verb + " needs X Y";
      return Outcome::kError;
    }
    const UINT message = verb == "mouse-down"   ? WM_LBUTTONDOWN
                         : verb == "mouse-move" ? WM_MOUSEMOVE
                                                : WM_LBUTTONUP;
    platform::user::InjectMouse(static_cast<int>(x), static_cast<int>(y), message);
    return Outcome::kInput;
  }
  if (verb == "wheel") {
    std::istringstream in(args);
    std::string x, y, n, extra;
    long vx = 0, vy = 0, vn = 0;
    in >> x >> y >> n;
    // Reads a possible fourth word, which is refused. Missing words are empty strings and fail to
    // parse, and zero notches would turn nothing.
    if ((in >> extra) || !ParseNumber(x, &vx) || !ParseNumber(y, &vy) || !ParseNumber(n, &vn) ||
        vn == 0) {
      *error = "wheel needs X Y NOTCHES";
      return Outcome::kError;
    }
    platform::user::InjectWheel(static_cast<int>(vx), static_cast<int>(vy), static_cast<int>(vn));
    return Outcome::kInput;
  }
  if (verb == "type") {
    for (char c : args) platform::user::InjectCharacter(c);
    return Outcome::kInput;
  }
  if (verb == "key") {
    if (!PressKey(args, error))
      return Outcome::kError;
    return Outcome::kInput;
  }
  if (verb == "minimize" || verb == "maximize" || verb == "restore") {
    HWND target = TargetWindow();
    // When the target is neither minimized nor maximized there is nothing to restore on it, so a
    // minimized window is looked for instead. The loop does not stop at a match: with several, the
    // last in zOrder is taken. If none is found, the target stays as it was.
    if (verb == "restore" && target != nullptr && !target->iconic && !target->zoomed)
      for (int i = 0; i < u.zCount; ++i)
        if (u.zOrder[i]->iconic && u.zOrder[i]->remote == 0)
          target = u.zOrder[i];
    if (target == nullptr) {
      *error = "no window to " + verb;
      return Outcome::kError;
    }
    const WPARAM command = verb == "minimize"   ? SC_MINIMIZE
                           : verb == "maximize" ? SC_MAXIMIZE
                                                : SC_RESTORE;
    PostMessage(target, WM_SYSCOMMAND, command, 0);
    return Outcome::kInput;
  }
  if (verb == "snapshot") {
    if (args.empty()) {
      *error = "snapshot needs a file name";
      return Outcome::kError;
    }
    const std::string path =
        args[0] == '/' || State().folder.empty() ? args : State().folder + "/" + args;
    if (!platform::user::WriteDesktopPng(path)) {
      *error = "cannot write " + path;
      return Outcome::kError;
    }
    // A snapshot queues no input for the program, so RunStep may go straight on to the following
    // line.
    return Outcome::kNothing;
  }
  if (verb == "stop")
    return Outcome::kStop;
  // Looked up after the built-in verbs, so a registered command cannot replace one of those. The
  // verb has been lowered by now, so a name registered with capitals would not match.
  auto it = Verbs().find(verb);
  if (it != Verbs().end())
    return it->second(args, error) ? Outcome::kInput : Outcome::kError;
  *error = "unknown command \"" + verb + "\"";
  return Outcome::kError;
}

}  // namespace

namespace platform::user {

bool RegisterScriptCommand(const std::string& verb, ScriptCommand command) {
  if (verb.empty() || command == nullptr)
    return false;
  // Registering a verb again replaces its earlier handler.
  Verbs()[verb] = command;
  return true;
}

void LoadScriptText(const std::string& text, const std::string& folder) {
  ScriptState& s = State();
  // Starting from a fresh state also drops the position, the collected errors and the `ended` mark
  // of the script before.
  s = ScriptState{};
  s.folder = folder;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) s.lines.push_back(line);
  s.loaded = !text.empty();
}

bool LoadScript(const std::string& path, std::string* error) {
  // Read as a profile file is: a regular file of at most a mebibyte, so that /dev/zero or a FIFO
  // named as the script neither fills the memory nor hangs the start.
  std::string text;
  std::string reason;
  if (platform::ReadProfileFile(path, text, reason) != platform::FileRead::kRead) {
    if (error != nullptr)
      *error = "cannot read the script " + path + ": " + reason;
    return false;
  }
  const size_t slash = path.rfind('/');
  LoadScriptText(text, slash == std::string::npos ? "." : path.substr(0, slash));
  // LoadScriptText treats empty text as no script at all, but a file that was read counts as
  // loaded even when it is empty.
  State().loaded = true;
  return true;
}

const std::string& ScriptErrors() {
  return State().errors;
}

namespace script {

bool Loaded() {
  return State().loaded;
}

// Runs lines until one gives the program something to react to, then returns so that its messages
// can be served before the next line. Blank lines, comments, snapshots and failed lines are passed
// within the same call. *waitMs is set only when the answer is kWait.
Step RunStep(DWORD* waitMs) {
  ScriptState& s = State();
  while (!s.ended && s.next < s.lines.size()) {
    // Taken before `next` moves on; error messages count lines from 1, blank and comment lines
    // included.
    const size_t number = s.next + 1;
    std::string line = s.lines[s.next++];
    // The cut comes before the verb is known, so the text of a `type` line also ends at a '#'.
    const size_t hash = line.find('#');
    if (hash != std::string::npos)
      line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty())
      continue;
    std::string error;
    switch (RunLine(line, waitMs, &error)) {
      case Outcome::kInput:
        return Step::kInput;
      case Outcome::kWait:
        return Step::kWait;
      case Outcome::kNothing:
        break;
      case Outcome::kStop:
        s.ended = true;
        // This is the flag StopRequested reads, and it makes the modal loops end. Merely running
        // out of lines, below, does not set it.
        User().stopping = true;
        return Step::kEnded;
      case Outcome::kError: {
        const std::string message = std::to_string(number) + ": " + error + "\n";
        // A bad line is recorded and skipped; the script carries on, and ScriptErrors gives the
        // collected text.
        s.errors += message;
        std::fprintf(stderr, "script line %s", message.c_str());
        break;
      }
    }
  }
  s.ended = true;
  return Step::kEnded;
}

}  // namespace script

}  // namespace platform::user
