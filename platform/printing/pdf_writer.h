// PDF documents made of printed pages: each page is the printer's raster page placed on paper of
// the printer's size at its resolution, so that a viewer or a printer shows the dots exactly. The
// texts drawn on the page are in it as text too, hidden under the picture where they were drawn,
// so that a reader can search and copy them while the page looks exactly as printed.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/printing.h"
#include "platform/gdi/surface.h"

namespace platform::printing {

struct PdfPage {
  POINT paper;   // the physical page, in dots
  POINT offset;  // where the printable area starts on it, in dots
  int dotsPerInch;
};

class PdfWriter {
 public:
  PdfWriter() = default;
  ~PdfWriter();
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  // Starts a document at `path` titled `title`; false (with the reason) when cairo cannot be
  // loaded or the file not made.
  bool Open(const std::string& path, const std::string& title, std::string* error);
  // Adds one page. `keepGoing` is asked between the bands the page is sent in and may stop it:
  // the answer is then false, as on a failure, and `*stopped` tells which.
  using KeepGoing = bool (*)(void* context);
  bool AddPage(const gdi::Surface& printable, const std::vector<gdi::PageText>& texts,
               const PdfPage& page, KeepGoing keepGoing, void* context, bool* stopped);
  // Finishes the file; false when it could not be written whole.
  bool Close();
  // Drops the document; the file may hold part of it.
  void Discard();
  int Pages() const { return pages_; }

 private:
  void* surface_ = nullptr;  // cairo_surface_t
  int pages_ = 0;
};

}  // namespace platform::printing
