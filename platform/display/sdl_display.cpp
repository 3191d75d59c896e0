// The SDL2 display: each top-level window is a window of the host desktop showing its menu bar
// and client area (the host draws the frame and puts the caption in its title bar and task bar),
// real time, the host's mouse and keyboard, a short tone for beeps. A script, when given, runs
// in real time on top of the user's input. Built into the module ovametric_sdl.so, which the
// program loads only when this display is chosen.
//
// Every window is shown enlarged by a whole number (sdl_scale.h), each of its pixels a square
// block of the host's: positions and sizes handed to the host are multiplied by it, those that come
// back (the mouse, moves and sizes made by the user) divided, so the program sees a screen of as
// many of its own pixels as fit.
#include <SDL2/SDL.h>
#include <poll.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/base/virtual_keys.h"
#include "platform/display/sdl_module.h"
#include "platform/display/sdl_quiet_sound.h"
#include "platform/display/sdl_scale.h"
#include "platform/display/sdl_video_driver.h"
#include "platform/display/sdl_x11_host.h"

namespace platform::display {

namespace {

// Where the display cannot sleep on the X connection itself, SDL waits in slices this long.
constexpr DWORD kSliceMs = 10;
constexpr int kMaxRequestHandles = 8;
// How long after a window got the keyboard the presses SDL makes up for held keys may come.
constexpr Uint32 kHeldKeySlackMs = 5;

struct HostWindow {
  SDL_Window* window = nullptr;
  HWND owner = nullptr;     // the window it is the dialog of, as the window layer has it
  bool minimizable = true;  // it has a minimize box and takes input: the host may minimize it
  bool maximizable = true;  // the same for maximizing
  bool topmost = false;     // as handed to the host: its own or its owner's
  bool dirty = true;
  bool minimized = false;      // as the host has it
  bool iconic = false;         // as the window layer has it
  bool zoomed = false;         // maximized, as the window layer last had it
  bool maximized = false;      // by the host itself, the window layer taking it
  bool hostRestoring = false;  // the host restored it from that maximize, the layer taking it
  POINT origin = {};           // where the part of our window it shows lies on the screen
  SIZE shown = {};             // and its size
  Picture picture;             // that part's pixels
  POINT at = {};               // where we last placed it on the host's screen
  int width = 0;
  int height = 0;
  // The picture handed to the host, kept from one presentation to the next.
  std::vector<uint32_t> pixels;
  SDL_Surface* source = nullptr;
};

// The keypad's keys: digits and the decimal point with Num Lock on, the cursor keys they carry
// with it off; 0 for a key outside the keypad.
UINT KeypadKey(SDL_Keycode key, bool numLock) {
  static const UINT kDigits[] = {VK_INSERT, VK_END,   VK_DOWN, VK_NEXT, VK_LEFT,
                                 0,         VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR};
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
    const int digit = static_cast<int>(key - SDLK_KP_1) + 1;
    return numLock ? VK_NUMPAD0 + static_cast<UINT>(digit) : kDigits[digit];
  }
  switch (key) {
    case SDLK_KP_0:
      return numLock ? VK_NUMPAD0 : VK_INSERT;
    case SDLK_KP_PERIOD:
      return numLock ? VK_DECIMAL : VK_DELETE;
    case SDLK_KP_PLUS:
      return VK_ADD;
    case SDLK_KP_MINUS:
      return VK_SUBTRACT;
    case SDLK_KP_MULTIPLY:
      return VK_MULTIPLY;
    case SDLK_KP_DIVIDE:
      return VK_DIVIDE;
    default:
      return 0;
  }
}

UINT KeyFromSdl(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<UINT>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<UINT>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return VK_F1 + static_cast<UINT>(key - SDLK_F1);
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_TAB:
      return VK_TAB;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_DELETE:
      return VK_DELETE;
    case SDLK_INSERT:
      return VK_INSERT;
    case SDLK_HOME:
      return VK_HOME;
    case SDLK_END:
      return VK_END;
    case SDLK_PAGEUP:
      return VK_PRIOR;
    case SDLK_PAGEDOWN:
      return VK_NEXT;
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
      return VK_MENU;
    case SDLK_SEMICOLON:
      return 0xBA;
    case SDLK_EQUALS:
      return 0xBB;
    case SDLK_COMMA:
      return 0xBC;
    case SDLK_MINUS:
      return 0xBD;
    case SDLK_PERIOD:
      return 0xBE;
    case SDLK_SLASH:
      return 0xBF;
    case SDLK_BACKQUOTE:
      return 0xC0;
    case SDLK_LEFTBRACKET:
      return 0xDB;
    case SDLK_BACKSLASH:
      return 0xDC;
    case SDLK_RIGHTBRACKET:
      return 0xDD;
    case SDLK_QUOTE:
      return 0xDE;
    default:
      return 0;
  }
}

// The virtual key of a key event. Letters and digits follow the keyboard layout's letters (Alt+Z
// is the key that says Z); where the layout's key is none of those (a Cyrillic letter, a German
// umlaut), the key's place names it as on a US keyboard, so that mnemonics still reach.
UINT KeyOf(const SDL_Keysym& key) {
  if (const UINT keypad = KeypadKey(key.sym, (key.mod & KMOD_NUM) != 0); keypad != 0)
    return keypad;
  if (const UINT vk = KeyFromSdl(key.sym); vk != 0)
    return vk;
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
    return static_cast<UINT>('A' + (key.scancode - SDL_SCANCODE_A));
  if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9)
    return static_cast<UINT>('1' + (key.scancode - SDL_SCANCODE_1));
  if (key.scancode == SDL_SCANCODE_0)
    return '0';
  return 0;
}

// The characters of UTF-8 `text` in the program's character set (Latin-1); characters it has
// none for, and control characters, are left out.
std::string Latin1FromUtf8(const char* text) {
  std::string latin1;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    uint32_t code = *p;
    int more = 0;
    if ((*p & 0xE0) == 0xC0) {
      code = *p & 0x1Fu;
      more = 1;
    } else if ((*p & 0xF0) == 0xE0) {
      code = *p & 0x0Fu;
      more = 2;
    } else if ((*p & 0xF8) == 0xF0) {
      code = *p & 0x07u;
      more = 3;
    } else if (*p >= 0x80) {
      code = 0;  // a stray continuation byte
    }
    ++p;
    for (; more > 0 && (*p & 0xC0) == 0x80; --more, ++p) code = (code << 6) | (*p & 0x3Fu);
    if (more == 0 && code >= 0x20 && code != 0x7F && code <= 0xFF)
      latin1.push_back(static_cast<char>(code));
  }
  return latin1;
}

class SdlDisplay : public Display {
 public:
  explicit SdlDisplay(DisplayClient* client) : client_(client) {
    int width = 0, height = 0;
    scale_ = HostScale(&width, &height);
    size_ = {width / scale_, height / scale_};
    start_ = SDL_GetTicks();
    // A click that gives an inactive window the keyboard also acts (SDL would drop a press that
    // comes with the focus).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  }

  ~SdlDisplay() override {
    for (auto& [hwnd, host] : hosts_) {
      if (host.source != nullptr)
        SDL_FreeSurface(host.source);
      if (host.window != nullptr)
        SDL_DestroyWindow(host.window);
    }
    if (popup_.source != nullptr)
      SDL_FreeSurface(popup_.source);
    if (popup_.window != nullptr)
      SDL_DestroyWindow(popup_.window);
    if (audio_ != 0)
      SDL_CloseAudioDevice(audio_);
    SDL_Quit();
  }

  const char* Name() const override { return "sdl"; }
  SIZE ScreenSize() const override { return size_; }
  DWORD Now() override { return SDL_GetTicks() - start_; }

  bool Wait(DWORD deadline) override {
    for (;;) {
      Present();
      if (quit_)
        return false;
      if (!scriptEnded_ && !waiting_) {
        DWORD ms = 0;
        switch (client_->RunScriptStep(&ms)) {
          case ScriptStep::kNone:
            break;
          case ScriptStep::kInput:
            return true;
          case ScriptStep::kWait:
            waiting_ = true;
            target_ = Now() + ms;
            break;
          case ScriptStep::kEnded:
            scriptEnded_ = true;
            if (client_->Stopping())
              return false;
            break;
        }
      }
      const DWORD now = Now();
      if (waiting_ && now >= target_) {
        waiting_ = false;
        return true;
      }
      if (deadline != kNoDeadline && now >= deadline)
        return true;
      SDL_Event event;
      bool work = false, events = false;
      while (SDL_PollEvent(&event) != 0) {
        events = true;
        work = Handle(event) || work;
      }
      if (work || quit_)
        return true;  // a quit is answered on the next call
      if (client_->PaintPending())
        return true;
      if (events)
        continue;  // what they changed is shown before the display sleeps
      DWORD until = deadline;
      if (waiting_ && (until == kNoDeadline || target_ < until))
        until = target_;
      if (Sleep(until == kNoDeadline ? -1 : static_cast<int>(until - now)) &&
          client_->ServeRequests())
        return true;
    }
  }

  void Poll() override {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Handle(event);
    Present();
  }

  void WindowChanged(HWND hwnd, const WindowView& view) override {
    HostWindow& host = hosts_[hwnd];
    host.iconic = view.minimized;
    host.picture = view.picture;
    host.owner = view.owner;
    host.minimizable = view.minimizeBox && view.enabled;
    host.maximizable = view.maximizeBox && view.enabled;
    // An owned window stays above its owner, also when the owner is above every other window.
    const bool topmost = view.topmost || Topmost(view.owner);
    const bool activated = view.active && active_ != hwnd;
    if (view.active)
      active_ = hwnd;
    else if (active_ == hwnd)
      active_ = nullptr;
    if (!view.visible) {
      if (host.window != nullptr)
        SDL_HideWindow(host.window);
      return;
    }
    if (view.minimized) {
      if (host.window == nullptr) {
        // Shown minimized from the start: the host window gets the restored size.
        if (!MakeHost(hwnd, &host, view, view.restored, topmost, SDL_WINDOW_MINIMIZED))
          return;
      }
      if (!host.minimized) {
        host.minimized = true;
        SDL_MinimizeWindow(host.window);
      }
      SDL_SetWindowTitle(host.window, view.caption);
      return;
    }
    host.origin = {view.shown.left, view.shown.top};
    host.shown = {view.shown.right - view.shown.left, view.shown.bottom - view.shown.top};
    const int hostWidth = std::max<int>(1, host.shown.cx);
    const int hostHeight = std::max<int>(1, host.shown.cy);
    const POINT at = {view.shown.left, view.shown.top};
    // The window layer's restore that takes the host's own: the host puts the window back
    // itself. A place handed to it now, before its new frame is known here, would be taken
    // against the maximized frame and land the window beside its place; what the host reports
    // that differs from the place is followed as it comes instead.
    const bool unzoomed = host.zoomed && !view.maximized;
    host.zoomed = view.maximized;
    if (unzoomed)
      host.maximized = false;
    const bool hostPlaces = unzoomed && host.hostRestoring;
    if (unzoomed)
      host.hostRestoring = false;
    if (host.window == nullptr) {
      if (!MakeHost(hwnd, &host, view, view.shown, topmost, 0))
        return;
    } else {
      SDL_SetWindowTitle(host.window, view.caption);
      if (host.minimized) {
        host.minimized = false;
        SDL_RestoreWindow(host.window);
      }
      SDL_ShowWindow(host.window);
      if (!hostPlaces && (host.width != hostWidth || host.height != hostHeight))
        SDL_SetWindowSize(host.window, hostWidth * scale_, hostHeight * scale_);
      if (!hostPlaces && (host.at.x != at.x || host.at.y != at.y))
        SDL_SetWindowPosition(host.window, at.x * scale_, at.y * scale_);
      if (host.topmost != topmost) {
        host.topmost = topmost;
        SDL_SetWindowAlwaysOnTop(host.window, topmost ? SDL_TRUE : SDL_FALSE);
        // Put above the others of its new layer, as a window made topmost comes to the front.
        if (topmost)
          SDL_RaiseWindow(host.window);
      }
    }
    host.width = hostWidth;
    host.height = hostHeight;
    host.at = at;
    host.dirty = true;
    if (activated)
      FocusWhereNoManagerDoes(host.window);
  }

  void PixelsChanged(HWND hwnd, const Picture& picture) override {
    auto it = hosts_.find(hwnd);
    if (it == hosts_.end())
      return;
    it->second.picture = picture;
    it->second.dirty = true;
  }

  void WindowDestroyed(HWND hwnd) override {
    auto it = hosts_.find(hwnd);
    if (it == hosts_.end())
      return;
    if (it->second.source != nullptr)
      SDL_FreeSurface(it->second.source);
    if (it->second.window != nullptr) {
      byId_.erase(SDL_GetWindowID(it->second.window));
      SDL_DestroyWindow(it->second.window);
    }
    hosts_.erase(it);
  }

  void MenuChanged(const MenuView& menu) override { menu_ = menu; }

  void Raise(HWND hwnd) override {
    auto it = hosts_.find(hwnd);
    if (it == hosts_.end() || it->second.window == nullptr)
      return;
    SDL_ShowWindow(it->second.window);
    SDL_RaiseWindow(it->second.window);
    FocusWhereNoManagerDoes(it->second.window);
  }

  void Beep(UINT) override {
    if (audio_ == 0 && !audioFailed_) {
      QuietSoundLibrary();
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        audioFailed_ = true;
        RingBell();
        return;
      }
      SDL_AudioSpec want = {};
      want.freq = 22050;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 1024;
      audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
      if (audio_ == 0) {
        audioFailed_ = true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        RingBell();
        return;
      }
      SDL_PauseAudioDevice(audio_, 0);
    }
    if (audio_ == 0) {
      RingBell();
      return;
    }
    // A tenth of a second of a soft 880 Hz square wave.
    std::vector<int16_t> tone(2205);
    for (size_t i = 0; i < tone.size(); ++i)
      tone[i] = static_cast<int16_t>(((i * 880 * 2 / 22050) % 2) != 0 ? 3000 : -3000);
    SDL_QueueAudio(audio_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(int16_t)));
  }

 private:
  // Without a sound device the beep is the X server's bell, rung on the connection of a window
  // of ours; a beep before the first window (a second copy's, before its box) rings with it.
  void RingBell() { bellPending_ = !RingHostBell(AnyHostWindow()); }

  // Makes the host window of `hwnd` at `place` (the shown part), tied to its owner and given its
  // icon and host functions before it is first shown, so the host knows it as it is from the
  // start.
  bool MakeHost(HWND hwnd, HostWindow* host, const WindowView& view, const RECT& place,
                bool topmost, Uint32 flags) {
    flags |= SDL_WINDOW_HIDDEN;
    if (!view.captioned)
      flags |= SDL_WINDOW_BORDERLESS;
    if (view.sizable)
      flags |= SDL_WINDOW_RESIZABLE;
    if (topmost)
      flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    host->window = SDL_CreateWindow(view.caption, place.left * scale_, place.top * scale_,
                                    std::max<int>(1, place.right - place.left) * scale_,
                                    std::max<int>(1, place.bottom - place.top) * scale_, flags);
    if (host->window == nullptr)
      return false;
    host->topmost = topmost;
    byId_[SDL_GetWindowID(host->window)] = hwnd;
    auto owner = hosts_.find(view.owner);
    SetHostOwner(host->window, owner != hosts_.end() ? owner->second.window : nullptr);
    if (view.captioned)
      SetHostFunctions(host->window, view.minimizeBox, view.maximizeBox, view.sizable);
    if (view.icon.pixels != nullptr) {
      SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
          const_cast<uint32_t*>(view.icon.pixels), view.icon.width, view.icon.height, 32,
          view.icon.stride * 4, SDL_PIXELFORMAT_ARGB8888);
      if (icon != nullptr) {
        SDL_SetWindowIcon(host->window, icon);
        SDL_FreeSurface(icon);
      }
    }
    SDL_ShowWindow(host->window);
    if (bellPending_)
      bellPending_ = !RingHostBell(host->window);
    return true;
  }

  bool Topmost(HWND hwnd) const {
    auto it = hosts_.find(hwnd);
    return it != hosts_.end() && it->second.topmost;
  }

  // Where no window manager moves the keyboard, the window the program activates gets it from
  // the program, as it would from a manager: else X leaves the focus on whatever window last had
  // it, or on none once that one goes.
  void FocusWhereNoManagerDoes(SDL_Window* window) {
    if (window != nullptr && !HostWindowManagerRuns(window))
      GiveHostFocus(window);
  }

  // Sleeps until the X server sends something, a request comes on the client's descriptors or
  // `timeoutMs` pass (-1: no limit), in one wait over all of them; answers whether a request
  // came. Without an X connection to wait on (Wayland, no window yet) SDL waits in slices and
  // the requests are looked at between them.
  bool Sleep(int timeoutMs) {
    SDL_Window* any = AnyHostWindow();
    const int connection = HostConnection(any);
    if (connection < 0) {
      const int slice = timeoutMs < 0 ? static_cast<int>(kSliceMs)
                                      : std::min(timeoutMs, static_cast<int>(kSliceMs));
      SDL_WaitEventTimeout(nullptr, slice);  // an event that came stays in the queue
      return true;
    }
    if (HostEventsQueued(any))
      return false;  // read already, by a call of the program's own
    pollfd waits[1 + kMaxRequestHandles];
    int handles[kMaxRequestHandles];
    const int count = client_->RequestHandles(handles, kMaxRequestHandles);
    waits[0] = {connection, POLLIN, 0};
    for (int i = 0; i < count; ++i) waits[1 + i] = {handles[i], POLLIN, 0};
    if (::poll(waits, static_cast<nfds_t>(1 + count), timeoutMs) <= 0)
      return false;
    for (int i = 0; i < count; ++i)
      if (waits[1 + i].revents != 0)
        return true;
    return false;
  }

  // A host window of ours, made and not yet destroyed (any one: they share SDL's connection).
  SDL_Window* AnyHostWindow() const {
    for (const auto& [hwnd, host] : hosts_)
      if (host.window != nullptr)
        return host.window;
    return popup_.window;
  }

  SDL_Window* ActiveHostWindow() const {
    auto it = hosts_.find(active_);
    return it != hosts_.end() && !it->second.iconic ? it->second.window : nullptr;
  }

  HWND WindowOfEvent(Uint32 id) const {
    auto it = byId_.find(id);
    return it != byId_.end() ? it->second : nullptr;
  }

  // Hands one event of the host's over; answers whether it gave the program work.
  bool Handle(const SDL_Event& event) {
    // Key presses that SDL makes up for keys already held when a window gets the keyboard come
    // straight after the focus event; the key went down in another window, or in none of ours
    // (the Alt of an Alt+letter that closed a box), and pressing nothing here, it arms nothing.
    const bool heldIntoFocus = event.type == SDL_KEYDOWN && focusGainedAt_ != 0 &&
                               event.key.repeat == 0 &&
                               event.key.timestamp - focusGainedAt_ <= kHeldKeySlackMs;
    focusGainedAt_ =
        event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED
            ? std::max<Uint32>(1, event.window.timestamp)
            : (heldIntoFocus ? focusGainedAt_ : 0);
    if (heldIntoFocus)
      return false;
    switch (event.type) {
      case SDL_QUIT:
        quit_ = true;
        return false;
      case SDL_KEYDOWN: {
        const UINT vk = KeyOf(event.key.keysym);
        // The character the key typed under the host's layout comes as text right after it.
        SDL_Event next;
        if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
            next.type == SDL_TEXTINPUT) {
          SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
          const std::string typed = Latin1FromUtf8(next.text.text);
          if (!typed.empty()) {
            bool work = client_->TypedKey(vk, static_cast<unsigned char>(typed[0]));
            for (size_t i = 1; i < typed.size(); ++i)
              work = client_->TypedKey(0, static_cast<unsigned char>(typed[i])) || work;
            return work;
          }
        }
        return vk != 0 && client_->Key(vk, true);
      }
      case SDL_KEYUP: {
        const UINT vk = KeyOf(event.key.keysym);
        return vk != 0 && client_->Key(vk, false);
      }
      case SDL_TEXTINPUT: {
        // Text that came without a key of its own.
        bool work = false;
        for (char c : Latin1FromUtf8(event.text.text))
          work = client_->TypedKey(0, static_cast<unsigned char>(c)) || work;
        return work;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        MouseButton button;
        if (event.button.button == SDL_BUTTON_LEFT)
          button = MouseButton::kLeft;
        else if (event.button.button == SDL_BUTTON_RIGHT)
          button = MouseButton::kRight;
        else
          return false;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        HWND hwnd = nullptr;
        POINT at;
        if (!PointerAt(event.button.windowID, event.button.x, event.button.y, &hwnd, &at))
          return false;
        const bool work = client_->Mouse(hwnd, at, button, down);
        // A click on one of our windows gives the keyboard back where nobody else does, to the
        // window the click left active (the box a disabled owner waits for).
        if (hwnd != nullptr && down)
          FocusWhereNoManagerDoes(ActiveHostWindow());
        return work;
      }
      case SDL_MOUSEMOTION: {
        // While a button is held the host keeps sending the moves to the window where it went
        // down, also beyond its edges.
        HWND hwnd = nullptr;
        POINT at;
        return PointerAt(event.motion.windowID, event.motion.x, event.motion.y, &hwnd, &at) &&
               client_->MouseMoved(hwnd, at, (event.motion.state & SDL_BUTTON_LMASK) != 0,
                                   (event.motion.state & SDL_BUTTON_RMASK) != 0);
      }
      case SDL_MOUSEWHEEL: {
        const int x = event.wheel.mouseX, y = event.wheel.mouseY;
        int notches = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
          notches = -notches;
        HWND hwnd = nullptr;
        POINT at;
        return notches != 0 && PointerAt(event.wheel.windowID, x, y, &hwnd, &at) &&
               client_->Wheel(hwnd, at, notches);
      }
      case SDL_WINDOWEVENT:
        return HandleWindowEvent(event.window);
      default:
        return false;
    }
  }

  bool HandleWindowEvent(const SDL_WindowEvent& e) {
    HWND hwnd = WindowOfEvent(e.windowID);
    if (hwnd == nullptr)
      return false;
    HostWindow& host = hosts_[hwnd];
    switch (e.event) {
      case SDL_WINDOWEVENT_CLOSE:
        return client_->Command(hwnd, HostCommand::kClose);
      case SDL_WINDOWEVENT_MINIMIZED:
        if (!host.minimizable && !host.iconic) {
          // A host that offers minimizing anyway (openbox, for a dialog and with it its
          // owner) is undone: the window has no such box, or waits for a box of its own.
          SDL_RestoreWindow(host.window);
          return false;
        }
        host.minimized = true;
        return client_->Command(hwnd, HostCommand::kMinimize);
      case SDL_WINDOWEVENT_RESTORED: {
        // Back from the host's own maximize (not from a minimize, which keeps that maximize).
        const bool unmaximized = host.maximized && !host.minimized;
        host.minimized = false;
        const bool work = client_->Command(hwnd, HostCommand::kRestore);
        host.hostRestoring = unmaximized && work;
        if (unmaximized)
          host.maximized = false;
        return work;
      }
      case SDL_WINDOWEVENT_MAXIMIZED:
        if (!host.maximizable) {
          SDL_RestoreWindow(host.window);
          return false;
        }
        host.hostRestoring = false;
        if (!client_->Command(hwnd, HostCommand::kMaximize))
          return false;
        host.maximized = true;
        return true;
      case SDL_WINDOWEVENT_EXPOSED:
        host.dirty = true;
        return false;
      case SDL_WINDOWEVENT_MOVED: {
        const POINT at = {FromHost(e.data1), FromHost(e.data2)};
        if (at.x == host.at.x && at.y == host.at.y)
          return false;
        host.at = at;
        return client_->Moved(hwnd, at);
      }
      case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // A size the user dragged between two whole blocks shows the blocks that fit.
        const int width = std::max(1, e.data1 / scale_), height = std::max(1, e.data2 / scale_);
        if ((width == host.width && height == host.height) || host.iconic)
          return false;
        host.width = width;
        host.height = height;
        return client_->Sized(hwnd, SIZE{width, height});
      }
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        return client_->FocusGained(hwnd);
      default:
        return false;
    }
  }

  // Where host pixel x, y of the host window `id` is for the window layer: a pixel of a window's
  // shown part, or (`*hwnd` null) a point of the screen over the open menu.
  bool PointerAt(Uint32 id, int x, int y, HWND* hwnd, POINT* at) const {
    // A host pixel belongs to the program's pixel whose block holds it.
    const POINT pixel = {FromHost(x), FromHost(y)};
    if (popup_.window != nullptr && id == SDL_GetWindowID(popup_.window)) {
      *hwnd = nullptr;
      *at = POINT{popupAt_.x + pixel.x, popupAt_.y + pixel.y};
      return true;
    }
    *hwnd = WindowOfEvent(id);
    *at = pixel;
    return *hwnd != nullptr;
  }

  // A position or size of the host's in the program's pixels (whole blocks, rounded down).
  int FromHost(int value) const {
    return value >= 0 ? value / scale_ : -((-value + scale_ - 1) / scale_);
  }

  // Copies `width` x `height` pixels from `from` into the host window through its kept surface,
  // each pixel a square block of `scale_` host pixels a side.
  void Show(HostWindow* host, const uint32_t* from, int stride, int width, int height) const {
    SDL_Surface* target = SDL_GetWindowSurface(host->window);
    if (target == nullptr || width <= 0 || height <= 0)
      return;
    if (scale_ == 1) {
      // At their own size the pixels go to the host straight from where they are.
      SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
          const_cast<uint32_t*>(from), width, height, 32, stride * 4, SDL_PIXELFORMAT_RGB888);
      if (source == nullptr)
        return;
      SDL_BlitSurface(source, nullptr, target, nullptr);
      SDL_FreeSurface(source);
      SDL_UpdateWindowSurface(host->window);
      return;
    }
    const int hostWidth = width * scale_, hostHeight = height * scale_;
    if (host->source == nullptr || host->source->w != hostWidth || host->source->h != hostHeight) {
      if (host->source != nullptr)
        SDL_FreeSurface(host->source);
      host->pixels.assign(static_cast<size_t>(hostWidth) * hostHeight, 0);
      host->source = SDL_CreateRGBSurfaceWithFormatFrom(host->pixels.data(), hostWidth, hostHeight,
                                                        32, hostWidth * 4, SDL_PIXELFORMAT_RGB888);
      if (host->source == nullptr)
        return;
    }
    EnlargeInto(from, stride, width, height, scale_, host->pixels.data());
    SDL_BlitSurface(host->source, nullptr, target, nullptr);
    SDL_UpdateWindowSurface(host->window);
  }

  void PresentMenu() {
    if (!menu_.open || popupFailed_) {
      if (popup_.window != nullptr && popupVisible_) {
        SDL_HideWindow(popup_.window);
        popupVisible_ = false;
        // The popup may have taken the keyboard when it was shown.
        FocusWhereNoManagerDoes(ActiveHostWindow());
      }
      return;
    }
    const int width = menu_.picture.width, height = menu_.picture.height;
    if (popup_.window == nullptr) {
      popup_.window = SDL_CreateWindow(
          "", menu_.at.x * scale_, menu_.at.y * scale_, width * scale_, height * scale_,
          SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_ALWAYS_ON_TOP |
              SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN);
      if (popup_.window == nullptr) {
        popupFailed_ = true;  // the menu is drawn inside its window instead
        return;
      }
      popup_.width = width;
      popup_.height = height;
      popupAt_ = menu_.at;
    }
    if (popup_.width != width || popup_.height != height) {
      SDL_SetWindowSize(popup_.window, width * scale_, height * scale_);
      popup_.width = width;
      popup_.height = height;
    }
    if (popupAt_.x != menu_.at.x || popupAt_.y != menu_.at.y || !popupVisible_) {
      popupAt_ = menu_.at;
      SDL_SetWindowPosition(popup_.window, popupAt_.x * scale_, popupAt_.y * scale_);
    }
    if (!popupVisible_) {
      SDL_ShowWindow(popup_.window);
      popupVisible_ = true;
    }
    Show(&popup_, menu_.picture.pixels, menu_.picture.stride, width, height);
  }

  void Present() {
    PresentMenu();
    for (auto& [hwnd, host] : hosts_) {
      const bool overlay = popupFailed_ && menu_.open && menu_.window == hwnd;
      if (host.window == nullptr || host.picture.pixels == nullptr || host.iconic ||
          (!host.dirty && !overlay))
        continue;
      SDL_Surface* target = SDL_GetWindowSurface(host.window);
      if (target == nullptr)
        continue;
      const Picture& picture = host.picture;
      const int width = std::min<int>(host.shown.cx, target->w / scale_);
      const int height = std::min<int>(host.shown.cy, target->h / scale_);
      if (!overlay && picture.width >= width && picture.height >= height) {
        Show(&host, picture.pixels, picture.stride, width, height);  // nothing to put together
        host.dirty = false;
        continue;
      }
      const size_t count = static_cast<size_t>(std::max(0, width)) * std::max(0, height);
      if (composed_.size() != count)
        composed_.assign(count, 0);
      uint32_t* composed = composed_.data();
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          composed[static_cast<size_t>(y) * width + x] =
              x < picture.width && y < picture.height
                  ? picture.pixels[static_cast<size_t>(y) * picture.stride + x]
                  : 0;
      if (overlay) {
        // The open menu, clipped to this window.
        const Picture& open = menu_.picture;
        const int ox = menu_.at.x - host.origin.x, oy = menu_.at.y - host.origin.y;
        for (int y = 0; y < open.height; ++y)
          for (int x = 0; x < open.width; ++x) {
            const int tx = ox + x, ty = oy + y;
            if (tx >= 0 && ty >= 0 && tx < width && ty < height)
              composed[static_cast<size_t>(ty) * width + tx] =
                  open.pixels[static_cast<size_t>(y) * open.stride + x];
          }
      }
      Show(&host, composed, width, width, height);
      host.dirty = false;
    }
  }

  DisplayClient* client_;
  int scale_ = 1;
  SIZE size_ = {1024, 768};  // the host's screen in the program's pixels
  Uint32 start_ = 0;
  bool quit_ = false;
  bool waiting_ = false;
  bool scriptEnded_ = false;
  DWORD target_ = 0;
  std::map<HWND, HostWindow> hosts_;
  std::map<Uint32, HWND> byId_;
  // The open menu: a borderless popup window of the host over everything, at the menu's place.
  std::vector<uint32_t> composed_;  // a host window's picture before it is handed over
  HostWindow popup_;
  MenuView menu_;
  POINT popupAt_ = {0, 0};
  bool popupVisible_ = false;
  bool popupFailed_ = false;
  HWND active_ = nullptr;     // the window the window layer has active
  Uint32 focusGainedAt_ = 0;  // when the last event, a focus event, came; 0 after other events
  SDL_AudioDeviceID audio_ = 0;
  bool audioFailed_ = false;
  bool bellPending_ = false;
};

}  // namespace

}  // namespace platform::display

// The module's entry (see sdl_module.h). The host display is known to be named.
extern "C" platform::display::Display* OvametricOpenSdlDisplay(
    uint64_t stamp, platform::display::DisplayClient* client, std::string* error) {
  if (stamp != platform::display::kSdlModuleStamp) {
    if (error != nullptr)
      *error = "the SDL display module belongs to another build of the program";
    return nullptr;
  }
  if (!platform::display::StartVideoOnADesktop(error))
    return nullptr;
  return new platform::display::SdlDisplay(client);
}
