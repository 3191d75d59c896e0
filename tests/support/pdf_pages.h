// Reading printed PDF files back with poppler's tools: the page count and page size that pdfinfo
// reports, a page rendered by pdftoppm at a given resolution, and the text pdftotext finds.
#pragma once

#include <string>

#include "platform/gdi/surface.h"

namespace test_support {

struct PdfFacts {
  bool valid = false;  // pdfinfo read the file
  int pages = 0;
  double widthPt = 0;  // the first page's size in points
  double heightPt = 0;
  std::string title;
};
PdfFacts ReadPdfFacts(const std::string& path);

// Page `page` (from 1) of `path` rendered at `dpi`; false when pdftoppm fails.
bool RenderPdfPage(const std::string& path, int page, int dpi, platform::gdi::Surface* out);

// The text of `path` as pdftotext gives it, laid out as on the page (-layout); "" when it fails.
std::string PdfText(const std::string& path);

// Whether poppler's tools are installed (scripts/setup.sh installs them).
bool PopplerInstalled();

}  // namespace test_support
