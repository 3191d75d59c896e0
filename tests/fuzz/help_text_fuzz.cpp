// The help file reader on any text: it parses, leaves out links to topics that are not there,
// indexes and matches keywords, and lays every topic out in a narrow and a wide window.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/help/help_document.h"
#include "platform/user/help/help_layout.h"

namespace help = platform::user::help;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const help::HelpDocument document = help::ParseHelpDocument("FUZZ.HLP", text, nullptr);
  for (const help::Topic& topic : document.topics)
    for (const help::Paragraph& paragraph : topic.paragraphs)
      for (const help::Span& span : paragraph.spans)
        if (!span.link.empty() && document.IndexOf(span.link) < 0)
          std::abort();  // a link to a topic that is not there must have been left out
  const auto index = help::KeywordIndex(document);
  help::MatchKeywords(index, "");
  help::MatchKeywords(index, text.substr(0, 3));

  static platform::gdi::Surface surface(640, 64, 0);
  static HDC dc = platform::gdi::CreateSurfaceDC(&surface, RECT{0, 0, 640, 64}, nullptr,
                                                 platform::gdi::kScreenLogPixels);
  static const help::HelpFonts fonts = {
      CreateFont(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH, "Helv"),
      CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH, "Helv"),
      CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH, "Helv")};
  for (size_t i = 0; i < document.topics.size() && i < 8; ++i) {
    for (int width : {1, 40, 600}) {
      const help::TopicLayout layout = help::LayOutTopic(dc, document.topics[i], width, fonts);
      if (layout.height < 0)
        std::abort();
    }
  }
  return 0;
}
