// Script commands that reach a dialog's controls by id, as a person's mouse would:
//   click-item ID [X Y]            left click on control ID of the dialog (its centre, or the point
//                                  X Y of the control's window)
//   drag-item ID X0 Y0 X1 Y1       press at X0 Y0 of the control, move to X1 Y1, release there
//   press-item ID [X Y]            press the left button there and hold it
//   release                        let the button go where the pointer is
// A negative X or Y counts from the control's right or bottom edge (-1 is the last pixel).
// They act on the active dialog (else the topmost visible one). Typing and keys go to the focus
// with the built-in "type" and "key" commands.
#include <sstream>
#include <string>
#include <vector>

#include "platform/user/dialogs/dialogs.h"
#include "platform/user/dialogs/internal/dialog_state.h"
#include "platform/user/session.h"
#include "platform/user/windows.h"

namespace platform::user::dialogs {

namespace {

bool Numbers(const std::string& text, std::vector<long>* values) {
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (end == nullptr || *end != '\0')
      return false;
    values->push_back(v);
  }
  return true;
}

bool ControlBox(long id, RECT* box, std::string* error) {
  HWND dialog = ScriptDialog();
  if (dialog == nullptr) {
    *error = "no dialog is open";
    return false;
  }
  if (!GetDlgItemScreenRect(dialog, static_cast<int>(id), box)) {
    *error = "the dialog has no control " + std::to_string(id);
    return false;
  }
  return true;
}

POINT PointIn(const RECT& box, long x, long y) {
  return POINT{static_cast<LONG>(x >= 0 ? box.left + x : box.right + x),
               static_cast<LONG>(y >= 0 ? box.top + y : box.bottom + y)};
}

bool ClickItem(const std::string& arguments, std::string* error) {
  std::vector<long> v;
  if (!Numbers(arguments, &v) || (v.size() != 1 && v.size() != 3)) {
    *error = "click-item needs ID, or ID X Y";
    return false;
  }
  RECT box;
  if (!ControlBox(v[0], &box, error))
    return false;
  POINT p = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  if (v.size() == 3)
    p = PointIn(box, v[1], v[2]);
  InjectClick(p.x, p.y);
  return true;
}

bool DragItem(const std::string& arguments, std::string* error) {
  std::vector<long> v;
  if (!Numbers(arguments, &v) || v.size() != 5) {
    *error = "drag-item needs ID X0 Y0 X1 Y1";
    return false;
  }
  RECT box;
  if (!ControlBox(v[0], &box, error))
    return false;
  const POINT from = PointIn(box, v[1], v[2]), to = PointIn(box, v[3], v[4]);
  InjectMouse(from.x, from.y, WM_LBUTTONDOWN);
  InjectMouse(to.x, to.y, WM_MOUSEMOVE);
  InjectMouse(to.x, to.y, WM_LBUTTONUP);
  return true;
}

POINT pointer = {0, 0};

bool PressItem(const std::string& arguments, std::string* error) {
  std::vector<long> v;
  if (!Numbers(arguments, &v) || (v.size() != 1 && v.size() != 3)) {
    *error = "press-item needs ID, or ID X Y";
    return false;
  }
  RECT box;
  if (!ControlBox(v[0], &box, error))
    return false;
  pointer = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  if (v.size() == 3)
    pointer = PointIn(box, v[1], v[2]);
  InjectMouse(pointer.x, pointer.y, WM_LBUTTONDOWN);
  return true;
}

bool Release(const std::string& arguments, std::string* error) {
  if (!arguments.empty()) {
    *error = "release takes nothing";
    return false;
  }
  InjectMouse(pointer.x, pointer.y, WM_LBUTTONUP);
  return true;
}

}  // namespace

void RegisterDialogScriptCommands() {
  static bool done = false;
  if (done)
    return;
  done = true;
  RegisterScriptCommand("click-item", ClickItem);
  RegisterScriptCommand("drag-item", DragItem);
  RegisterScriptCommand("press-item", PressItem);
  RegisterScriptCommand("release", Release);
}

}  // namespace platform::user::dialogs
