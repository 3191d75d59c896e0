// Input-script lines that act on a control or a menu item by its id, so that a test names the id
// (resources/resource_ids.h, or a constant of its own) instead of writing the number into the
// script text.
#pragma once

#include <string>

namespace test_support {

// "click-item ID\n": a click in the middle of the active dialog's control.
inline std::string ClickItem(int id) {
  return "click-item " + std::to_string(id) + "\n";
}
// "click-item ID X Y\n": a click at X, Y in the control (negative: from its right or bottom).
inline std::string ClickItem(int id, int x, int y) {
  return "click-item " + std::to_string(id) + " " + std::to_string(x) + " " + std::to_string(y) +
         "\n";
}
// "press-item ID\n": the button held down in the middle of the control until "release".
inline std::string PressItem(int id) {
  return "press-item " + std::to_string(id) + "\n";
}
// "press-item ID X Y\n": the button held down there until "release".
inline std::string PressItem(int id, int x, int y) {
  return "press-item " + std::to_string(id) + " " + std::to_string(x) + " " + std::to_string(y) +
         "\n";
}
// "drag-item ID X0 Y0 X1 Y1\n".
inline std::string DragItem(int id, int x0, int y0, int x1, int y1) {
  return "drag-item " + std::to_string(id) + " " + std::to_string(x0) + " " + std::to_string(y0) +
         " " + std::to_string(x1) + " " + std::to_string(y1) + "\n";
}
// "type TEXT\n" in lines of at most 100 characters: the queue takes a line's keys at once, and a
// long name typed in one line would overflow it.
inline std::string TypeText(const std::string& text) {
  std::string lines;
  for (size_t at = 0; at < text.size(); at += 100) lines += "type " + text.substr(at, 100) + "\n";
  return lines;
}
// "menu ID\n": the active window's menu item chosen.
inline std::string MenuItem(unsigned id) {
  return "menu " + std::to_string(id) + "\n";
}

}  // namespace test_support
