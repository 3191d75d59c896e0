// The message queue of the one thread.
#include "platform/user/messages.h"

#include <cctype>

#include "platform/display/display.h"
#include "platform/user/internal/user_state.h"
#include "platform/user/key_state.h"
#include "platform/user/windows.h"

namespace {

// Keeps posted messages in a ring of fixed size in the user state and hands them out in a fixed
// order: queued messages, a pending quit, paints, then due timers. TakeMessage makes that choice
// for all callers. When it finds nothing, GetMessage, WaitMessage and NextModalStep go through
// WaitForWork and look again, while PeekMessage only polls the display. WM_QUIT and WM_PAINT are
// made up when asked for and take no slot in the ring. A message range of 0 to 0 accepts
// everything; otherwise both ends are included.
bool InRange(UINT message, UINT first, UINT last) {
  if (first == 0 && last == 0)
    return true;
  return message >= first && message <= last;
}

DWORD Now() {
  UserState& u = User();
  return u.display ? u.display->Now() : 0;
}

// Overwrites the time and the cursor position the message came with, so both tell when it was
// queued, not when it is taken.
void Stamp(MSG* msg) {
  UserState& u = User();
  msg->time = Now();
  msg->pt = u.cursor;
}

}  // namespace

bool PostToQueue(const MSG& msg) {
  UserState& u = User();
  if (u.queueCount >= kQueueSize)
    return false;
  // The first free slot follows the last used one, wrapping at the end: in a ring of 8 with head 6
  // and count 3, slots 6, 7 and 0 are taken and the next is (6 + 3) % 8 = 1.
  u.queue[(u.queueHead + u.queueCount) % kQueueSize] = msg;
  ++u.queueCount;
  Stamp(&u.queue[(u.queueHead + u.queueCount - 1) % kQueueSize]);
  return true;
}

bool PostToQueueFront(const MSG& msg) {
  UserState& u = User();
  if (u.queueCount >= kQueueSize)
    return false;
  // Adding the size first keeps the step back from going below zero: in a ring of 8, head 0
  // becomes 7.
  u.queueHead = (u.queueHead + kQueueSize - 1) % kQueueSize;
  u.queue[u.queueHead] = msg;
  Stamp(&u.queue[u.queueHead]);
  ++u.queueCount;
  return true;
}

// Copies the messages to keep into a local array in their order, then lays them out again from
// slot 0, so the ring has no gaps.
void RemoveMessagesOf(HWND hwnd) {
  UserState& u = User();
  int kept = 0;
  MSG keep[kQueueSize];
  for (int i = 0; i < u.queueCount; ++i) {
    const MSG& m = u.queue[(u.queueHead + i) % kQueueSize];
    if (m.hwnd != hwnd)
      keep[kept++] = m;
  }
  u.queueHead = 0;
  u.queueCount = kept;
  for (int i = 0; i < kept; ++i) u.queue[i] = keep[i];
}

bool TakeMessage(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
  UserState& u = User();
  // Posted and input messages, oldest first.
  for (int i = 0; i < u.queueCount; ++i) {
    const int index = (u.queueHead + i) % kQueueSize;
    const MSG& m = u.queue[index];
    // A filter window also lets the messages of its children through.
    if (filter != nullptr && m.hwnd != filter && !IsChild(filter, m.hwnd))
      continue;
    if (!InRange(m.message, first, last))
      continue;
    *msg = m;
    if (remove) {
      // Closes the gap by moving the older messages one slot towards the tail. Taking C from A B C
      // D puts B in its slot and A in the next, and the head moves up by one: A B D. The message
      // was copied out before this, as its slot is overwritten.
      for (int j = i; j > 0; --j)
        u.queue[(u.queueHead + j) % kQueueSize] = u.queue[(u.queueHead + j - 1) % kQueueSize];
      u.queueHead = (u.queueHead + 1) % kQueueSize;
      --u.queueCount;
      // The program sees the keys as they were when this message was made.
      NoteKeyMessageTaken(*msg);
    }
    u.lastMessageTime = msg->time;
    return true;
  }
  // Quit waits until no queued message matches. It ignores the message range, but a call for one
  // window does not get it here.
  if (u.quitPosted && filter == nullptr) {
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(u.quitCode), 0, Now(), u.cursor};
    if (remove)
      u.quitPosted = false;
    return true;
  }
  // The remove flag plays no part: the same paint is offered again for as long as
  // WindowNeedingPaint names the window. Timers wait behind it.
  if (InRange(WM_PAINT, first, last)) {
    HWND needing = WindowNeedingPaint(filter);
    if (needing != nullptr) {
      *msg = MSG{needing, WM_PAINT, 0, 0, Now(), u.cursor};
      return true;
    }
  }
  if (InRange(WM_TIMER, first, last) && TakeDueTimer(filter, msg, remove)) {
    u.lastMessageTime = msg->time;
    return true;
  }
  return false;
}

namespace {

// Ends the session: once, every top-level window is asked to close.
void CloseEverything() {
  UserState& u = User();
  u.stopping = true;
  // Asks once only, so that repeated calls do not fill the queue with WM_CLOSE.
  if (u.closingSent)
    return;
  u.closingSent = true;
  for (int i = 0; i < u.zCount; ++i) {
    WindowObject* w = WindowOf(u.zOrder[i]);
    // Posted rather than sent: no window procedure runs inside the loop, so none can change the
    // z-order while it is walked.
    if (w != nullptr && w->remote == 0 && w->owner == nullptr)
      PostMessage(w, WM_CLOSE, 0, 0);
  }
}

}  // namespace

// True means that looking again is worthwhile. False means waiting brings nothing more, though
// WM_CLOSE messages may just have been queued, so GetMessage takes one more look.
bool WaitForWork() {
  UserState& u = User();
  ServiceInstanceRequests();
  if (!u.display)
    return false;
  DWORD due = platform::display::kNoDeadline;
  NextTimerDue(&due);
  if (u.stopping) {
    CloseEverything();
    return false;
  }
  // When the display has nothing more to wait for, the windows are asked to close; the result is
  // true if that leaves messages to handle.
  if (!u.display->Wait(due)) {
    if (u.closingSent)
      return false;
    CloseEverything();
    return u.queueCount > 0;
  }
  return true;
}

ModalStep NextModalStep(MSG* msg) {
  if (!TakeMessage(msg, nullptr, 0, 0, true))
    return WaitForWork() ? ModalStep::kWaited : ModalStep::kEnd;
  if (msg->message == WM_QUIT) {
    // Taking the quit message cleared it, so it is posted again with the same code for the loop
    // outside the modal one.
    PostQuitMessage(static_cast<int>(msg->wParam));
    return ModalStep::kEnd;
  }
  return ModalStep::kMessage;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
  if (msg == nullptr)
    return FALSE;
  for (;;) {
    if (TakeMessage(msg, hwnd, first, last, true))
      return msg->message != WM_QUIT ? TRUE : FALSE;
    if (!WaitForWork()) {
      // WaitForWork may have queued the closing messages just before it answered false; they must
      // be delivered before the session is called over.
      if (TakeMessage(msg, hwnd, first, last, true))
        return msg->message != WM_QUIT ? TRUE : FALSE;
      // Nothing can ever come again: the session is over.
      UserState& u = User();
      *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(u.quitCode), 0, 0, u.cursor};
      u.quitPosted = false;
      return FALSE;
    }
  }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT removal) {
  UserState& u = User();
  if (msg == nullptr)
    return FALSE;
  ServiceInstanceRequests();
  // Without PM_REMOVE a queued message stays in place and the next call finds it again.
  const bool remove = (removal & PM_REMOVE) != 0;
  if (TakeMessage(msg, hwnd, first, last, remove))
    return TRUE;
  // Nothing is waiting (no message, paint or due timer): gather the input the display holds.
  if (u.display)
    u.display->Poll();
  // Unlike GetMessage, this answers TRUE for WM_QUIT as well, so the caller has to look at the
  // message itself.
  return TakeMessage(msg, hwnd, first, last, remove) ? TRUE : FALSE;
}

BOOL WaitMessage() {
  MSG msg;
  // Looks without removing, so the message is still there for the call that follows.
  while (!TakeMessage(&msg, nullptr, 0, 0, false))
    if (!WaitForWork())
      return FALSE;
  return TRUE;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null window is allowed and queues a message that belongs to no window; a handle that is no
  // longer a window is refused. A full queue also gives FALSE.
  if (hwnd != nullptr && WindowOf(hwnd) == nullptr)
    return FALSE;
  return PostToQueue(MSG{hwnd, message, wParam, lParam, 0, {0, 0}}) ? TRUE : FALSE;
}

// Bypasses the queue, so the message overtakes everything posted. Windows without a procedure and
// remote ones answer 0.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr || w->proc == nullptr || w->remote != 0)
    return 0;
  return w->proc(hwnd, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  UserState& u = User();
  u.quitPosted = true;
  u.quitCode = exitCode;
}

// The character a key gives on a US keyboard, 0 for keys without one.
char CharacterOf(UINT vk, bool shift, bool control) {
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl wins over Shift and gives the control codes 1 to 26: Ctrl+C is 67 - 65 + 1 = 3.
    if (control)
      return static_cast<char>(vk - 'A' + 1);
    return shift ? static_cast<char>(vk) : static_cast<char>(vk - 'A' + 'a');
  }
  if (vk >= '0' && vk <= '9') {
    // Indexed by the digit, so it begins with the character above 0; Shift+2 gives '@'.
    static const char shifted[] = ")!@#$%^&*(";
    return shift ? shifted[vk - '0'] : static_cast<char>(vk);
  }
  switch (vk) {
    case VK_SPACE:
      return ' ';
    case VK_RETURN:
      return '\r';
    case VK_BACK:
      return '\b';
    case VK_TAB:
      return '\t';
    case VK_ESCAPE:
      return 0x1B;
    case 0xBA:
      return shift ? ':' : ';';
    case 0xBB:
      return shift ? '+' : '=';
    case 0xBC:
      return shift ? '<' : ',';
    case 0xBD:
      return shift ? '_' : '-';
    case 0xBE:
      return shift ? '>' : '.';
    case 0xBF:
      return shift ? '?' : '/';
    case 0xC0:
      return shift ? '~' : '`';
    case 0xDB:
      return shift ? '{' : '[';
    case 0xDC:
      return shift ? '|' : '\\';
    case 0xDD:
      return shift ? '}' : ']';
    case 0xDE:
      return shift ? '"' : '\'';
    default:
      return 0;
  }
}

BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
    return FALSE;
  // The character comes from the Shift and Ctrl state as the key went down, which the input
  // side keeps beside the key message; a key message made by hand uses the key state.
  const auto extra = static_cast<uint64_t>(msg->lParam);
  // The kept character is in bits 32 to 39 of lParam. If it is 0, the key has no character and
  // nothing is posted.
  const char c = (extra & kKeyHasCharacter) != 0
                     ? static_cast<char>((extra >> 32) & 0xFF)
                     : CharacterOf(static_cast<UINT>(msg->wParam), GetKeyState(VK_SHIFT) < 0,
                                   GetKeyState(VK_CONTROL) < 0 && msg->message == WM_KEYDOWN);
  if (c == 0)
    return FALSE;
  const UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  // Goes to the front, so the character arrives before input already waiting, such as the release
  // of the same key. The cast through unsigned char keeps codes from 128 up from turning into huge
  // values.
  PostToQueueFront(MSG{msg->hwnd,
                       charMessage,
                       static_cast<WPARAM>(static_cast<unsigned char>(c)),
                       msg->lParam,
                       0,
                       {0, 0}});
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (msg == nullptr)
    return 0;
  // Comes before the check for a null window, because a timer with a callback need not have one.
  // The callback is looked up instead of being called from lParam; if it is not found, the message
  // is dropped and the window does not get it.
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    TIMERPROC callback = TimerCallbackFor(msg->hwnd, static_cast<UINT>(msg->wParam), msg->lParam);
    if (callback != nullptr)
      callback(msg->hwnd, WM_TIMER, static_cast<UINT>(msg->wParam), msg->time);
    return 0;
  }
  if (msg->hwnd == nullptr)
    return 0;
  WindowObject* w = WindowOf(msg->hwnd);
  if (w == nullptr)
    return 0;
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetTickCount() {
  return Now();
}

// The time of the last queued or timer message handed out, also when it was only looked at. Paints
// and WM_QUIT do not change it.
DWORD GetMessageTime() {
  return User().lastMessageTime;
}
