// A whole text read from a descriptor: any length, in whatever pieces the descriptor yields it,
// each reading in place of the one before.
#include "platform/base/file_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace {

// What `text` reads as through a pipe written in pieces of 1000 bytes and less.
std::string ThroughPipe(platform::WholeText& whole, const std::string& text, bool& read) {
  int ends[2];
  if (::pipe(ends) != 0)
    return "no pipe";
  std::thread writer([&] {
    for (size_t at = 0; at < text.size();) {
      const size_t piece = std::min<size_t>(1000 - at % 7, text.size() - at);
      const ssize_t wrote = ::write(ends[1], text.data() + at, piece);
      if (wrote <= 0)
        break;
      at += static_cast<size_t>(wrote);
    }
    ::close(ends[1]);
  });
  read = whole.ReadUntilEnd(ends[0]);
  writer.join();
  ::close(ends[0]);
  return std::string(whole.View());
}

TEST(WholeText, ReadsEveryLengthWholeAndEachReadingReplacesTheLast) {
  platform::WholeText whole;
  for (const size_t length : {size_t{200000}, size_t{0}, size_t{1}, size_t{16383}, size_t{16384},
                              size_t{16385}, size_t{70000}, size_t{5}}) {
    std::string text(length, '\0');
    for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + (i * 7 + length) % 26);
    bool read = false;
    EXPECT_EQ(ThroughPipe(whole, text, read), text) << length;
    EXPECT_TRUE(read) << length;
  }
  EXPECT_FALSE(whole.ReadUntilEnd(-1));
  EXPECT_TRUE(whole.View().empty()) << "a failed reading left an older text";
}

}  // namespace
