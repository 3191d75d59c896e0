// Word wrapping of help topics: words flow left to right and move to the next line when they
// would pass the right margin; a word wider than the whole line stands alone on it.
#include "platform/user/help/help_layout.h"

#include "platform/gdi/gdi.h"

namespace platform::user::help {

namespace {

// LayOutTopic turns a topic into placed runs, bullets and link boxes in one pass from top to
// bottom. Each paragraph gets a fresh Flow; FlowSpans cuts its spans into words, and Place puts
// each word on the current line or the next. The shared y carries the height reached from one
// paragraph to the following one. Words are measured in whatever font the device context holds, so
// a paragraph's font must be selected before its words flow.
constexpr int kMargin = 10;
constexpr int kItemIndent = 22;

// The pen of one paragraph: x is where the last word ended, and x equal to left means the line is
// still empty.
struct Flow {
  HDC hdc;
  TopicLayout* layout;
  int left;
  int right;
  int x;
  int y;
  int lineHeight;
};

int Measure(HDC hdc, const std::string& text) {
  SIZE size = {};
  GetTextExtentPoint(hdc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

HFONT FontFor(const HelpFonts& fonts, RunFont font) {
  switch (font) {
    case RunFont::kTitle:
      return fonts.title;
    case RunFont::kHeading:
      return fonts.heading;
    default:
      return fonts.body;
  }
}

// Adds `word` (with the blank before it, unless it starts a line) to the flow.
void Place(Flow& f, const std::string& word, bool blankBefore, RunFont font, int link) {
  const int space = Measure(f.hdc, " ");
  const int width = Measure(f.hdc, word);
  const bool lineStart = f.x == f.left;
  // With right at 390, a word 30 wide after x = 360 and a blank of 4 would end at 394, so it wraps
  // and the blank is dropped. A word at the line start is not wrapped, or one too wide would leave
  // an empty line above it.
  if (!lineStart && f.x + (blankBefore ? space : 0) + width > f.right) {
    f.x = f.left;
    f.y += f.lineHeight;
  } else if (!lineStart && blankBefore) {
    f.x += space;
  }
  std::vector<LaidRun>& runs = f.layout->runs;
  // Words of one span on one line make one run, so a link's underline is unbroken.
  if (!runs.empty() && runs.back().y == f.y && runs.back().link == link &&
      runs.back().font == font && runs.back().x + runs.back().width <= f.x && f.x != f.left) {
    LaidRun& last = runs.back();
    const int gap = f.x - (last.x + last.width);
    if (gap == space || gap == 0) {
      last.text += gap == 0 ? word : " " + word;
      // Counted from the run's start to include the blank: a run at 10 and 30 wide, a blank of 4
      // and a word of 20 give 44 + 20 - 10 = 54.
      last.width = f.x + width - last.x;
      f.x += width;
      return;
    }
  }
  runs.push_back({f.x, f.y, width, font, word, link});
  f.x += width;
}

void FlowSpans(Flow& f, const std::vector<Span>& spans, RunFont font) {
  // Kept across spans, so a blank that ends one span still separates it from the next, while a
  // full stop right after a link gets none. Several blanks count as one.
  bool blankPending = false;
  for (const Span& span : spans) {
    int link = -1;
    if (!span.link.empty()) {
      f.layout->links.push_back({span.link, {}});
      link = static_cast<int>(f.layout->links.size()) - 1;
    }
    size_t at = 0;
    const std::string& text = span.text;
    while (at < text.size()) {
      if (text[at] == ' ') {
        blankPending = true;
        ++at;
        continue;
      }
      size_t end = text.find(' ', at);
      if (end == std::string::npos)
        end = text.size();
      Place(f, text.substr(at, end - at), blankPending, font, link);
      blankPending = false;
      at = end;
    }
  }
}

}  // namespace

TopicLayout LayOutTopic(HDC hdc, const Topic& topic, int width, const HelpFonts& fonts) {
  TopicLayout layout;
  HGDIOBJ old = SelectObject(hdc, reinterpret_cast<HGDIOBJ>(fonts.body));
  TEXTMETRIC tm = {};
  GetTextMetrics(hdc, &tm);
  const int bodyLine = tm.tmHeight + tm.tmExternalLeading;
  int y = kMargin / 2;
  auto flowParagraph = [&](const std::vector<Span>& spans, RunFont font, int indent) {
    SelectObject(hdc, reinterpret_cast<HGDIOBJ>(FontFor(fonts, font)));
    TEXTMETRIC metrics = {};
    GetTextMetrics(hdc, &metrics);
    const int line = metrics.tmHeight + metrics.tmExternalLeading;
    Flow f = {hdc, &layout, kMargin + indent, width - kMargin, kMargin + indent, y, line};
    FlowSpans(f, spans, font);
    y = f.y + line;
    return line;
  };
  flowParagraph({{topic.title, ""}}, RunFont::kTitle, 0);
  y += bodyLine / 2;
  ParagraphKind previous = ParagraphKind::kText;
  for (const Paragraph& p : topic.paragraphs) {
    // A list stands apart from the text after it.
    if (previous == ParagraphKind::kItem && p.kind != ParagraphKind::kItem)
      y += bodyLine / 4;
    previous = p.kind;
    if (p.kind == ParagraphKind::kItem) {
      // Placed before the text flows, while y is still the top of the item's first line; its x is
      // 10 + 11 = 21, left of the text at 32.
      layout.bullets.push_back({kMargin + kItemIndent / 2, y + bodyLine / 2});
      flowParagraph(p.spans, RunFont::kBody, kItemIndent);
      y += bodyLine / 4;
    } else if (p.kind == ParagraphKind::kHeading) {
      y += bodyLine / 4;
      flowParagraph(p.spans, RunFont::kHeading, 0);
      y += bodyLine / 4;
    } else {
      flowParagraph(p.spans, RunFont::kBody, 0);
      y += bodyLine / 2;
    }
  }
  layout.height = y + kMargin / 2;
  // Boxes wait until here because Place widens a run as words join it. A link without words keeps
  // an empty list.
  for (const LaidRun& run : layout.runs)
    if (run.link >= 0)
      layout.links[run.link].boxes.push_back(
          RECT{run.x, run.y, run.x + run.width, run.y + bodyLine});
  SelectObject(hdc, old);
  return layout;
}

}  // namespace platform::user::help
