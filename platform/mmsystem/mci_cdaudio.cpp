// The command-string interface for the one device the system asks about: "cdaudio", the CD audio
// device of the current machine. Commands are words separated by blanks; "wait" and "notify" are
// flags that change nothing here, since every command completes before it returns.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/machine/current/current_pc.h"
#include "platform/machine/pc.h"
#include "platform/mmsystem/mmsystem.h"

namespace {

struct CdAudioDevice {
  bool open = false;
  bool milliseconds = false;  // time format ms; the device starts in minutes:seconds:frames
};
CdAudioDevice cdaudio;

// Splits the command into at most eight lower-case words, flags dropped.
struct Words {
  char text[8][24] = {};
  int count = 0;
};

Words Split(const char* command) {
  Words words;
  const char* c = command;
  while (*c != '\0' && words.count < 8) {
    while (*c == ' ' || *c == '\t') ++c;
    if (*c == '\0')
      break;
    size_t length = 0;
    char word[24] = {};
    while (*c != '\0' && *c != ' ' && *c != '\t') {
      if (length + 1 < sizeof word) {
        word[length++] = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
      }
      ++c;
    }
    if (std::strcmp(word, "wait") == 0 || std::strcmp(word, "notify") == 0)
      continue;
    std::memcpy(words.text[words.count++], word, sizeof word);
  }
  return words;
}

bool Is(const Words& words, int index, std::string_view word) {
  return index < words.count && word == words.text[index];
}

void Reply(LPSTR returnString, UINT returnLength, const char* text) {
  if (returnString == nullptr || returnLength == 0)
    return;
  std::snprintf(returnString, returnLength, "%s", text);
}

}  // namespace

MCIERROR mciSendString(LPCSTR command, LPSTR returnString, UINT returnLength, HWND) {
  Reply(returnString, returnLength, "");
  if (command == nullptr)
    return MCIERR_UNRECOGNIZED_COMMAND;
  const Words words = Split(command);
  if (words.count < 2)
    return MCIERR_UNRECOGNIZED_COMMAND;
  if (!Is(words, 1, "cdaudio"))
    return MCIERR_INVALID_DEVICE_NAME;

  if (Is(words, 0, "open")) {
    cdaudio.open = true;
    cdaudio.milliseconds = false;
    Reply(returnString, returnLength, "1");
    return 0;
  }
  if (!cdaudio.open)
    return MCIERR_INVALID_DEVICE_NAME;
  if (Is(words, 0, "close")) {
    cdaudio = CdAudioDevice{};
    return 0;
  }
  if (Is(words, 0, "set") && Is(words, 2, "time") && Is(words, 3, "format")) {
    if (Is(words, 4, "ms") || Is(words, 4, "milliseconds")) {
      cdaudio.milliseconds = true;
      return 0;
    }
    if (Is(words, 4, "msf")) {
      cdaudio.milliseconds = false;
      return 0;
    }
    return MCIERR_UNRECOGNIZED_COMMAND;
  }
  if (Is(words, 0, "status") && Is(words, 2, "length")) {
    const uint32_t length = platform::CurrentPc().CdAudioLengthMs();
    if (length == 0)
      return MCIERR_DEVICE_NOT_READY;  // no audio disc in the drive
    char text[32];
    if (cdaudio.milliseconds) {
      std::snprintf(text, sizeof text, "%u", length);
    } else {
      // 75 frames a second, counted in 64 bits so that a long disc does not wrap.
      const uint64_t frames = uint64_t{length} * 75u / 1000u;
      std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu",
                    static_cast<unsigned long long>(frames / 75u / 60u),
                    static_cast<unsigned long long>(frames / 75u % 60u),
                    static_cast<unsigned long long>(frames % 75u));
    }
    Reply(returnString, returnLength, text);
    return 0;
  }
  return MCIERR_UNRECOGNIZED_COMMAND;
}
