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

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/display/sdl_module.h"
#include "platform/display/sdl_quiet_sound.h"
#include "platform/display/sdl_scale.h"
#include "platform/display/sdl_video_driver.h"
#include "platform/user/internal/script.h"
#include "platform/user/internal/user_state.h"
#include "platform/user/messages.h"
#include "platform/user/session.h"
#include "platform/user/windows.h"

namespace platform::display {

namespace {

constexpr DWORD kSliceMs = 10;

struct HostWindow {
  SDL_Window* window = nullptr;
  bool dirty = true;
  bool minimized = false;
  RECT shown = {};  // the part of our window it shows, window coordinates
  POINT at = {};    // where we last placed it on the host's screen
  int width = 0;
  int height = 0;
  // The picture handed to the host, kept from one presentation to the next.
  std::vector<uint32_t> pixels;
  SDL_Surface* source = nullptr;
};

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

class SdlDisplay : public Display {
 public:
  SdlDisplay() {
    int width = 0, height = 0;
    scale_ = HostScale(&width, &height);
    size_ = {width / scale_, height / scale_};
    start_ = SDL_GetTicks();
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
    namespace script = platform::user::script;
    for (;;) {
      Present();
      if (quit_)
        return false;
      if (script::Loaded() && !scriptEnded_ && !waiting_) {
        DWORD ms = 0;
        switch (script::RunStep(&ms)) {
          case script::Step::kInput:
            return true;
          case script::Step::kWait:
            waiting_ = true;
            target_ = Now() + ms;
            break;
          case script::Step::kEnded:
            scriptEnded_ = true;
            if (User().stopping)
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
      if (SDL_WaitEventTimeout(&event, static_cast<int>(kSliceMs)) != 0) {
        const int before = User().queueCount;
        Handle(event);
        while (SDL_PollEvent(&event) != 0) Handle(event);
        if (User().queueCount != before || quit_)
          return true;  // a quit is answered on the next call
      }
      const int before = User().queueCount;
      ServiceInstanceRequests();
      if (User().queueCount != before || AnyPaintPending())
        return true;
    }
  }

  void Poll() override {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Handle(event);
    Present();
  }

  void WindowChanged(HWND hwnd) override {
    WindowObject* w = WindowOf(hwnd);
    if (w == nullptr || w->parent != nullptr || w->remote != 0)
      return;
    HostWindow& host = hosts_[hwnd];
    if (!w->visible) {
      if (host.window != nullptr)
        SDL_HideWindow(host.window);
      return;
    }
    const NonClientMetrics m = MetricsFor(w->style, w->exStyle, w->menu != nullptr);
    if (w->iconic) {
      if (host.window == nullptr) {
        // Shown minimized from the start: the host window gets the restored size.
        const RECT& r = w->normal;
        host.window = SDL_CreateWindow(
            w->text, (r.left + m.frame) * scale_, (r.top + m.frame + m.caption) * scale_,
            std::max<int>(1, r.right - r.left - 2 * m.frame) * scale_,
            std::max<int>(1, r.bottom - r.top - 2 * m.frame - m.caption) * scale_,
            SDL_WINDOW_SHOWN | SDL_WINDOW_MINIMIZED);
        if (host.window == nullptr)
          return;
        byId_[SDL_GetWindowID(host.window)] = hwnd;
      }
      if (!host.minimized) {
        host.minimized = true;
        SDL_MinimizeWindow(host.window);
      }
      SDL_SetWindowTitle(host.window, w->text);
      return;
    }
    const int width = w->window.right - w->window.left;
    const int height = w->window.bottom - w->window.top;
    host.shown = RECT{m.frame, m.frame + m.caption, width - m.frame, height - m.frame};
    const int hostWidth = std::max<int>(1, host.shown.right - host.shown.left);
    const int hostHeight = std::max<int>(1, host.shown.bottom - host.shown.top);
    const POINT at = {w->window.left + host.shown.left, w->window.top + host.shown.top};
    if (host.window == nullptr) {
      Uint32 flags = SDL_WINDOW_SHOWN;
      if (m.caption == 0)
        flags |= SDL_WINDOW_BORDERLESS;
      if ((w->style & WS_THICKFRAME) != 0)
        flags |= SDL_WINDOW_RESIZABLE;
      host.window = SDL_CreateWindow(w->text, at.x * scale_, at.y * scale_, hostWidth * scale_,
                                     hostHeight * scale_, flags);
      if (host.window == nullptr)
        return;
      byId_[SDL_GetWindowID(host.window)] = hwnd;
    } else {
      SDL_SetWindowTitle(host.window, w->text);
      if (host.minimized) {
        host.minimized = false;
        SDL_RestoreWindow(host.window);
      }
      SDL_ShowWindow(host.window);
      if (host.width != hostWidth || host.height != hostHeight)
        SDL_SetWindowSize(host.window, hostWidth * scale_, hostHeight * scale_);
      if (host.at.x != at.x || host.at.y != at.y)
        SDL_SetWindowPosition(host.window, at.x * scale_, at.y * scale_);
    }
    host.width = hostWidth;
    host.height = hostHeight;
    host.at = at;
    SDL_SetWindowAlwaysOnTop(host.window, (w->exStyle & WS_EX_TOPMOST) != 0 ? SDL_TRUE : SDL_FALSE);
    host.dirty = true;
  }

  void PixelsChanged(HWND hwnd) override {
    auto it = hosts_.find(hwnd);
    if (it != hosts_.end())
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

  void Raise(HWND hwnd) override {
    HWND top = TopLevelOf(hwnd);
    auto it = hosts_.find(top);
    if (it == hosts_.end() || it->second.window == nullptr)
      return;
    SDL_ShowWindow(it->second.window);
    SDL_RaiseWindow(it->second.window);
  }

  void Beep(UINT) override {
    if (audio_ == 0 && !audioFailed_) {
      QuietSoundLibrary();
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        audioFailed_ = true;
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
        return;
      }
      SDL_PauseAudioDevice(audio_, 0);
    }
    if (audio_ == 0)
      return;
    // A tenth of a second of a soft 880 Hz square wave.
    std::vector<int16_t> tone(2205);
    for (size_t i = 0; i < tone.size(); ++i)
      tone[i] = static_cast<int16_t>(((i * 880 * 2 / 22050) % 2) != 0 ? 3000 : -3000);
    SDL_QueueAudio(audio_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(int16_t)));
  }

 private:
  static bool AnyPaintPending() { return WindowNeedingPaint(nullptr) != nullptr; }

  HWND WindowOfEvent(Uint32 id) {
    auto it = byId_.find(id);
    return it != byId_.end() && WindowOf(it->second) != nullptr ? it->second : nullptr;
  }

  POINT ScreenPoint(HWND hwnd, int x, int y) {
    const HostWindow& host = hosts_[hwnd];
    return POINT{hwnd->window.left + host.shown.left + x, hwnd->window.top + host.shown.top + y};
  }

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const UINT vk = KeyFromSdl(event.key.keysym.sym);
        if (vk != 0)
          platform::user::InjectKey(vk, event.type == SDL_KEYDOWN);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        UINT message = 0;
        if (event.button.button == SDL_BUTTON_LEFT)
          message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        else if (event.button.button == SDL_BUTTON_RIGHT)
          message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        if (message == 0)
          break;
        // A host pixel belongs to the program's pixel whose block holds it.
        const int x = event.button.x / scale_, y = event.button.y / scale_;
        if (popup_.window != nullptr && event.button.windowID == SDL_GetWindowID(popup_.window)) {
          platform::user::InjectMouse(popupAt_.x + x, popupAt_.y + y, message);
          break;
        }
        HWND hwnd = WindowOfEvent(event.button.windowID);
        if (hwnd == nullptr)
          break;
        const POINT p = ScreenPoint(hwnd, x, y);
        platform::user::InjectMouse(p.x, p.y, message);
        break;
      }
      case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        break;
      default:
        break;
    }
  }

  void HandleWindowEvent(const SDL_WindowEvent& e) {
    HWND hwnd = WindowOfEvent(e.windowID);
    if (hwnd == nullptr)
      return;
    HostWindow& host = hosts_[hwnd];
    switch (e.event) {
      case SDL_WINDOWEVENT_CLOSE:
        PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        host.minimized = true;
        if (!hwnd->iconic)
          PostMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
      case SDL_WINDOWEVENT_RESTORED:
        host.minimized = false;
        if (hwnd->iconic)
          PostMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
        break;
      case SDL_WINDOWEVENT_MAXIMIZED:
        if (!hwnd->zoomed)
          PostMessage(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        break;
      case SDL_WINDOWEVENT_EXPOSED:
        host.dirty = true;
        break;
      case SDL_WINDOWEVENT_MOVED: {
        const POINT at = {FromHost(e.data1), FromHost(e.data2)};
        if (at.x != host.at.x || at.y != host.at.y) {
          host.at = at;
          SetWindowPos(hwnd, nullptr, at.x - host.shown.left, at.y - host.shown.top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        break;
      }
      case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // A size the user dragged between two whole blocks shows the blocks that fit.
        const int width = std::max(1, e.data1 / scale_), height = std::max(1, e.data2 / scale_);
        if ((width != host.width || height != host.height) && !hwnd->iconic) {
          const NonClientMetrics m = MetricsFor(hwnd->style, hwnd->exStyle, hwnd->menu != nullptr);
          host.width = width;
          host.height = height;
          SetWindowPos(hwnd, nullptr, 0, 0, width + 2 * m.frame, height + m.frame * 2 + m.caption,
                       SWP_NOMOVE | SWP_NOZORDER);
        }
        break;
      }
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (GetActiveWindow() != hwnd && IsWindowEnabled(hwnd) && !hwnd->iconic)
          SetActiveWindow(hwnd);
        break;
      default:
        break;
    }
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
    UserState& u = User();
    if (!u.menuOverlayShown || popupFailed_) {
      if (popup_.window != nullptr && popupVisible_) {
        SDL_HideWindow(popup_.window);
        popupVisible_ = false;
      }
      return;
    }
    const int width = u.menuOverlay.width, height = u.menuOverlay.height;
    if (popup_.window == nullptr) {
      popup_.window = SDL_CreateWindow("", u.menuOverlayAt.x * scale_, u.menuOverlayAt.y * scale_,
                                       width * scale_, height * scale_,
                                       SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU |
                                           SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR |
                                           SDL_WINDOW_HIDDEN);
      if (popup_.window == nullptr) {
        popupFailed_ = true;  // the menu is drawn inside its window instead
        return;
      }
      popup_.width = width;
      popup_.height = height;
      popupAt_ = u.menuOverlayAt;
    }
    if (popup_.width != width || popup_.height != height) {
      SDL_SetWindowSize(popup_.window, width * scale_, height * scale_);
      popup_.width = width;
      popup_.height = height;
    }
    if (popupAt_.x != u.menuOverlayAt.x || popupAt_.y != u.menuOverlayAt.y || !popupVisible_) {
      popupAt_ = u.menuOverlayAt;
      SDL_SetWindowPosition(popup_.window, popupAt_.x * scale_, popupAt_.y * scale_);
    }
    if (!popupVisible_) {
      SDL_ShowWindow(popup_.window);
      popupVisible_ = true;
    }
    Show(&popup_, u.menuOverlay.pixels.data(), width, width, height);
  }

  void Present() {
    UserState& u = User();
    PresentMenu();
    for (auto& [hwnd, host] : hosts_) {
      WindowObject* w = WindowOf(hwnd);
      const bool overlay = popupFailed_ && u.menuOverlayShown && u.menuWindow != nullptr &&
                           TopLevelOf(u.menuWindow) == hwnd;
      if (w == nullptr || host.window == nullptr || !w->surface || w->iconic ||
          (!host.dirty && !overlay))
        continue;
      SDL_Surface* target = SDL_GetWindowSurface(host.window);
      if (target == nullptr)
        continue;
      const platform::gdi::Surface& pixels = *w->surface;
      const int width = std::min<int>(host.shown.right - host.shown.left, target->w / scale_);
      const int height = std::min<int>(host.shown.bottom - host.shown.top, target->h / scale_);
      const size_t count = static_cast<size_t>(std::max(0, width)) * std::max(0, height);
      if (composed_.size() != count)
        composed_.assign(count, 0);
      uint32_t* composed = composed_.data();
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const int sx = host.shown.left + x, sy = host.shown.top + y;
          composed[static_cast<size_t>(y) * width + x] =
              pixels.Contains(sx, sy) ? pixels.At(sx, sy) : 0;
        }
      if (overlay) {
        // The open menu, clipped to this window.
        const int ox = u.menuOverlayAt.x - (w->window.left + host.shown.left);
        const int oy = u.menuOverlayAt.y - (w->window.top + host.shown.top);
        for (int y = 0; y < u.menuOverlay.height; ++y)
          for (int x = 0; x < u.menuOverlay.width; ++x) {
            const int tx = ox + x, ty = oy + y;
            if (tx >= 0 && ty >= 0 && tx < width && ty < height)
              composed[static_cast<size_t>(ty) * width + tx] = u.menuOverlay.At(x, y);
          }
      }
      Show(&host, composed, width, width, height);
      host.dirty = false;
    }
  }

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
  POINT popupAt_ = {0, 0};
  bool popupVisible_ = false;
  bool popupFailed_ = false;
  SDL_AudioDeviceID audio_ = 0;
  bool audioFailed_ = false;
};

}  // namespace

}  // namespace platform::display

// The module's entry (see sdl_module.h). The host display is known to be named.
extern "C" platform::display::Display* OvametricOpenSdlDisplay(uint64_t stamp, std::string* error) {
  if (stamp != platform::display::kSdlModuleStamp) {
    if (error != nullptr)
      *error = "the SDL display module belongs to another build of the program";
    return nullptr;
  }
  if (!platform::display::StartVideoOnADesktop(error))
    return nullptr;
  return new platform::display::SdlDisplay();
}
