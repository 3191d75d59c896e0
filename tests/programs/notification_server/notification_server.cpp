// A notification service of the tests' own on the session bus: it takes the name
// org.freedesktop.Notifications, answers Notify like a desktop's service, and appends each call to
// the file named by its argument, a line of tab-separated fields: app_name, app_icon, summary,
// body, and the desktop-entry hint. "ready" is the file's first line once the name is held.
#include <systemd/sd-bus.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

FILE* record = nullptr;
uint32_t lastId = 0;

std::string DesktopEntryHint(sd_bus_message* m) {
  std::string entry;
  if (sd_bus_message_enter_container(m, 'a', "{sv}") < 0)
    return entry;
  while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
    const char* key = nullptr;
    sd_bus_message_read(m, "s", &key);
    if (key != nullptr && std::strcmp(key, "desktop-entry") == 0) {
      const char* value = nullptr;
      sd_bus_message_read(m, "v", "s", &value);
      entry = value != nullptr ? value : "";
    } else {
      sd_bus_message_skip(m, "v");
    }
    sd_bus_message_exit_container(m);
  }
  sd_bus_message_exit_container(m);
  return entry;
}

int Notify(sd_bus_message* m, void*, sd_bus_error*) {
  const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
  uint32_t replaces = 0;
  if (sd_bus_message_read(m, "susss", &app, &replaces, &icon, &summary, &body) < 0 ||
      sd_bus_message_skip(m, "as") < 0)
    return -EINVAL;
  const std::string entry = DesktopEntryHint(m);
  std::fprintf(record, "%s\t%s\t%s\t%s\t%s\n", app, icon, summary, body, entry.c_str());
  std::fflush(record);
  return sd_bus_reply_method_return(m, "u", ++lastId);
}

int Capabilities(sd_bus_message* m, void*, sd_bus_error*) {
  return sd_bus_reply_method_return(m, "as", 1, "body");
}

int Information(sd_bus_message* m, void*, sd_bus_error*) {
  return sd_bus_reply_method_return(m, "ssss", "test", "ovametric", "1", "1.2");
}

const sd_bus_vtable kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", Notify, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetCapabilities", "", "as", Capabilities, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetServerInformation", "", "ssss", Information, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2)
    return 2;
  record = std::fopen(argv[1], "w");
  sd_bus* bus = nullptr;
  if (record == nullptr || sd_bus_open_user(&bus) < 0 ||
      sd_bus_add_object_vtable(bus, nullptr, "/org/freedesktop/Notifications",
                               "org.freedesktop.Notifications", kVtable, nullptr) < 0 ||
      sd_bus_request_name(bus, "org.freedesktop.Notifications", 0) < 0)
    return 1;
  std::fprintf(record, "ready\n");
  std::fflush(record);
  for (;;) {
    const int r = sd_bus_process(bus, nullptr);
    if (r < 0)
      return 1;
    if (r == 0 && sd_bus_wait(bus, UINT64_MAX) < 0)
      return 1;
  }
}
