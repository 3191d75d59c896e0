// The graphics-screen window under SDL2: a fixed window of the screen's size at the display's
// whole-number scale (sdl_scale.h), centred on the desktop, its picture kept in a surface of the
// window's own format; a key, Ctrl-C or closing the window is what the program waits for. Built
// into the module ovametric_sdl.so.
#include <SDL2/SDL.h>

#include <vector>

#include "platform/display/graphics_window.h"
#include "platform/display/sdl_scale.h"
#include "platform/display/sdl_video_driver.h"

namespace platform::display {
namespace {

class SdlGraphicsWindow : public GraphicsWindow {
 public:
  SdlGraphicsWindow(SDL_Window* window, int scale) : window_(window), scale_(scale) {}
  ~SdlGraphicsWindow() override {
    if (picture_ != nullptr)
      SDL_FreeSurface(picture_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Show(const uint32_t* pixels, int width, int height) override {
    const int wide = width * scale_, high = height * scale_;
    if (picture_ == nullptr || picture_->w != wide || picture_->h != high) {
      if (picture_ != nullptr)
        SDL_FreeSurface(picture_);
      kept_.assign(static_cast<size_t>(wide) * high, 0);
      picture_ = SDL_CreateRGBSurfaceWithFormatFrom(kept_.data(), wide, high, 32, wide * 4,
                                                    SDL_PIXELFORMAT_RGB888);
    }
    EnlargeInto(pixels, width, width, height, scale_, kept_.data());
    Present();
  }

  int WaitKey(int milliseconds) override {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, milliseconds) == 0)
      return kNoKey;
    do {
      const int answer = Handle(event);
      if (answer != kNoKey)
        return answer;
    } while (SDL_PollEvent(&event) != 0);
    return kNoKey;
  }

 private:
  void Present() {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr || picture_ == nullptr)
      return;
    SDL_BlitSurface(picture_, nullptr, target, nullptr);
    SDL_UpdateWindowSurface(window_);
  }

  int Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        return kWindowClosed;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
          return kWindowClosed;
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
          Present();
        return kNoKey;
      case SDL_KEYDOWN:
        return Key(event.key.keysym);
      default:
        return kNoKey;
    }
  }

  static int Key(const SDL_Keysym& key) {
    switch (key.sym) {
      case SDLK_LSHIFT:
      case SDLK_RSHIFT:
      case SDLK_LCTRL:
      case SDLK_RCTRL:
      case SDLK_LALT:
      case SDLK_RALT:
      case SDLK_LGUI:
      case SDLK_RGUI:
      case SDLK_CAPSLOCK:
      case SDLK_NUMLOCKCLEAR:
        return kNoKey;  // a key held with another is no key of its own
      case SDLK_PAUSE:
        return (key.mod & KMOD_CTRL) != 0 ? kKeyInterrupt : 0;
      default:
        break;
    }
    if ((key.mod & KMOD_CTRL) != 0 && key.sym == SDLK_c)
      return kKeyInterrupt;
    if (key.sym > 0 && key.sym < 128) {
      int c = key.sym;
      if ((key.mod & KMOD_CTRL) != 0 && c >= 'a' && c <= 'z')
        return c - 'a' + 1;
      if ((key.mod & (KMOD_SHIFT | KMOD_CAPS)) != 0 && c >= 'a' && c <= 'z')
        c -= 'a' - 'A';
      return c;
    }
    return 0;  // a key with no character, as DOS gives the first byte of an extended key
  }

  SDL_Window* window_;
  int scale_;  // each pixel of the screen a square block of this many host pixels a side
  SDL_Surface* picture_ = nullptr;
  std::vector<uint32_t> kept_;
};

}  // namespace
}  // namespace platform::display

// The module's entry for the graphics-screen window (see graphics_window.h).
extern "C" platform::display::GraphicsWindow* OvametricOpenGraphicsWindow(uint64_t stamp,
                                                                          const char* title,
                                                                          int width, int height,
                                                                          std::string* error) {
  using namespace platform::display;
  if (stamp != kGraphicsWindowStamp) {
    if (error != nullptr)
      *error = "the SDL display module belongs to another build of the program";
    return nullptr;
  }
  if (!StartVideoOnADesktop(error))
    return nullptr;
  int screenWidth = 0, screenHeight = 0;
  const int scale = HostScale(&screenWidth, &screenHeight);
  SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width * scale, height * scale, SDL_WINDOW_SHOWN);
  if (window == nullptr) {
    if (error != nullptr)
      *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_RaiseWindow(window);
  return new SdlGraphicsWindow(window, scale);
}
