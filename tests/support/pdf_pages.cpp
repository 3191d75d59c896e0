/*
 * Builds shell command lines for poppler's tools and turns what they produce into values a test
 * can compare. Text and facts are read from standard output through Shell, while a rendered page
 * goes through a PNG in a temporary folder. The tools' error output is discarded, so a failure
 * shows only in the result.
 */
#include "tests/support/pdf_pages.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/support/child_process.h"

namespace test_support {

namespace {

// Inside single quotes the shell takes each character literally, so only the quote itself needs
// care: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

bool PopplerInstalled() {
  return ::access("/usr/bin/pdftoppm", X_OK) == 0 && ::access("/usr/bin/pdfinfo", X_OK) == 0;
}

std::string PdfText(const std::string& path) {
  return Shell("pdftotext -layout -enc UTF-8 " + Quoted(path) + " - 2>/dev/null");
}

PdfFacts ReadPdfFacts(const std::string& path) {
  PdfFacts facts;
  std::istringstream lines(Shell("pdfinfo " + Quoted(path) + " 2>/dev/null"));
  std::string line;
  while (std::getline(lines, line)) {
    // Splits at the first colon, so a title such as "A: B" stays whole.
    const size_t colon = line.find(':');
    if (colon == std::string::npos)
      continue;
    const std::string key = line.substr(0, colon);
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    if (key == "Pages") {
      facts.pages = std::atoi(value.c_str());
      // Only a Pages line sets this, so empty output leaves the facts invalid.
      facts.valid = true;
    } else if (key == "Page size") {
      std::sscanf(value.c_str(), "%lf x %lf", &facts.widthPt, &facts.heightPt);
    } else if (key == "Title") {
      facts.title = value;
    }
  }
  return facts;
}

bool RenderPdfPage(const std::string& path, int page, int dpi, platform::gdi::Surface* out) {
  // mkdtemp writes the folder's name over the X's, so this must be a writable array.
  char folder[] = "/tmp/ovametric-pdf-XXXXXX";
  if (::mkdtemp(folder) == nullptr)
    return false;
  const std::string prefix = std::string(folder) + "/page";
  const std::string number = std::to_string(page);
  // With -singlefile the output is named prefix.png without a page number, the name ReadPng is
  // given below.
  const std::string command = "pdftoppm -aa no -aaVector no -png -r " + std::to_string(dpi) +
                              " -f " + number + " -l " + number + " -singlefile " + Quoted(path) +
                              " " + Quoted(prefix) + " 2>/dev/null";
  const bool ran = std::system(command.c_str()) == 0;
  const bool read = ran && platform::gdi::ReadPng(prefix + ".png", out);
  std::error_code ignored;
  // Runs after the PNG is read, and on failure too; the error_code form reports an error without
  // throwing.
  std::filesystem::remove_all(folder, ignored);
  return read;
}

}  // namespace test_support
