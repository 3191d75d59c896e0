// The key state the program sees: kept by the queue as key messages made from input are taken,
// beside the state the input side keeps as keys are pressed.
#include "platform/user/key_state.h"

#include "platform/user/internal/user_state.h"

namespace {

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;

int Answer(bool down, bool toggled) {
  return static_cast<int16_t>((down ? 0x8000 : 0) | (toggled ? 1 : 0));
}

}  // namespace

void NoteKeyMessageTaken(const MSG& msg) {
  const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  if (!down && msg.message != WM_KEYUP && msg.message != WM_SYSKEYUP)
    return;
  // A key message posted by a program says nothing about the keyboard.
  if ((static_cast<uint64_t>(msg.lParam) & kKeyFromInput) == 0 || msg.wParam >= 256)
    return;
  BYTE& state = User().keyState[msg.wParam];
  if (down && (state & kDown) == 0)
    state ^= kToggled;
  state = static_cast<BYTE>(down ? state | kDown : state & ~kDown);
}

int GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey >= 256)
    return 0;
  const BYTE state = User().keyState[virtualKey];
  return Answer((state & kDown) != 0, (state & kToggled) != 0);
}

int GetAsyncKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey >= 256)
    return 0;
  return Answer(User().asyncKeyDown[virtualKey], false);
}
