// Desktop notifications: a call of org.freedesktop.Notifications' Notify on the session bus, sent
// with libsystemd's sd-bus. The library is loaded the first time a notice goes out, so that
// nothing else of the program needs it; without it, without a session bus or without a service
// that shows notices, the notice is simply not shown. No reply is awaited: a service that is slow
// to answer never holds up the window.
#include <dlfcn.h>

#include <cstdint>
#include <string_view>

#include "platform/base/library_symbol.h"
#include "platform/base/trace.h"
#include "platform/user/session.h"

namespace {

struct Bus;
struct BusMessage;

struct SdBus {
  bool loaded = false;
  int (*openUser)(Bus**) = nullptr;
  int (*newMethodCall)(Bus*, BusMessage**, const char*, const char*, const char*,
                       const char*) = nullptr;
  int (*append)(BusMessage*, const char*, ...) = nullptr;
  int (*setExpectReply)(BusMessage*, int) = nullptr;
  int (*send)(Bus*, BusMessage*, uint64_t*) = nullptr;
  BusMessage* (*unrefMessage)(BusMessage*) = nullptr;
  Bus* (*flushCloseUnref)(Bus*) = nullptr;
};

const SdBus& LoadSdBus() {
  static SdBus bus = [] {
    SdBus b;
    void* library = ::dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
      return b;
    using platform::FindLibrarySymbol;
    b.loaded = FindLibrarySymbol(library, "sd_bus_open_user", b.openUser) &&
               FindLibrarySymbol(library, "sd_bus_message_new_method_call", b.newMethodCall) &&
               FindLibrarySymbol(library, "sd_bus_message_append", b.append) &&
               FindLibrarySymbol(library, "sd_bus_message_set_expect_reply", b.setExpectReply) &&
               FindLibrarySymbol(library, "sd_bus_send", b.send) &&
               FindLibrarySymbol(library, "sd_bus_message_unref", b.unrefMessage) &&
               FindLibrarySymbol(library, "sd_bus_flush_close_unref", b.flushCloseUnref);
    return b;
  }();
  return bus;
}

void SendNotify(const char* summary, const char* body) {
  const SdBus& sd = LoadSdBus();
  Bus* bus = nullptr;
  if (!sd.loaded || sd.openUser(&bus) < 0)
    return;
  BusMessage* call = nullptr;
  if (sd.newMethodCall(bus, &call, "org.freedesktop.Notifications",
                       "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                       "Notify") >= 0) {
    // app_name, replaces_id, app_icon, summary, body, actions (none), hints (the desktop entry,
    // which names the program and its icon), expire_timeout (the service's default).
    if (sd.append(call, "susssasa{sv}i", "Ovametric", 0u, "ovametric", summary, body, 0, 1,
                  "desktop-entry", "s", "ovametric", -1) >= 0 &&
        sd.setExpectReply(call, 0) >= 0)
      sd.send(bus, call, nullptr);
    sd.unrefMessage(call);
  }
  sd.flushCloseUnref(bus);
}

}  // namespace

namespace platform::user {

void ShowDesktopNotice(const char* summary, const char* body) {
  if (platform::trace::Enabled())
    platform::trace::Line({"notice", summary, body});
  // A desktop in memory has no notification area of its own.
  const std::string_view display = DisplayName();
  if (display == "sdl")
    SendNotify(summary, body);
}

}  // namespace platform::user
