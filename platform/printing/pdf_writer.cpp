// PDF pages through cairo: the raster page goes in as image bands at 72 / dpi points a dot, drawn
// with the nearest-pixel filter, so rendering the page at the printer's resolution gives back its
// dots.
#include "platform/printing/pdf_writer.h"

#include "platform/printing/internal/print_libraries.h"

namespace platform::printing {

namespace {

// Rows of dots per band: the abort procedure is asked before each one.
constexpr int kBandRows = 256;
constexpr double kInset = 0.05;

cairo_surface_t* AsCairo(void* surface) {
  return static_cast<cairo_surface_t*>(surface);
}

// The font of the text layer: every character one box of the same width, which the PDF maps
// back to the character, so that a reader finds the text; no font file and no font lookup is
// needed, and the boxes never show, since the picture covers them.
constexpr double kBoxAdvance = 0.6;  // of the font size

cairo_status_t DrawBoxGlyph(cairo_scaled_font_t*, unsigned long, cairo_t* cr,
                            cairo_text_extents_t* extents) {
  const CairoLibrary& cairo = Cairo();
  cairo.rectangle(cr, 0, -0.7, kBoxAdvance, 0.7);
  cairo.fill(cr);
  extents->x_advance = kBoxAdvance;
  return CAIRO_STATUS_SUCCESS;
}

// The texts go in first, in black, each stretched across the width it was drawn in, at its
// baseline; the opaque picture drawn next covers them, so the page looks as the dots do, while a
// reader finds every text where it stands on the page.
void DrawTexts(cairo_t* cr, const std::vector<gdi::PageText>& texts, POINT offset) {
  if (texts.empty())
    return;
  const CairoLibrary& cairo = Cairo();
  cairo_font_face_t* boxes = cairo.userFontFaceCreate();
  cairo.userFontFaceSetRenderGlyphFunc(boxes, DrawBoxGlyph);
  cairo.save(cr);
  cairo.setFontFace(cr, boxes);
  cairo.setSourceRgb(cr, 0, 0, 0);
  for (const gdi::PageText& text : texts) {
    const double width = static_cast<double>(text.box.right - text.box.left);
    const double height = static_cast<double>(text.box.bottom - text.box.top);
    if (text.text.empty() || width <= 0 || height <= 0)
      continue;
    cairo.save(cr);
    cairo.setFontSize(cr, height);
    cairo_text_extents_t extents{};
    cairo.textExtents(cr, text.text.c_str(), &extents);
    cairo.translate(cr, offset.x + text.box.left, offset.y + text.baseline);
    if (extents.x_advance > 0)
      cairo.scale(cr, width / extents.x_advance, 1.0);
    cairo.moveTo(cr, 0, 0);
    cairo.showText(cr, text.text.c_str());
    cairo.restore(cr);
  }
  cairo.restore(cr);
  cairo.fontFaceDestroy(boxes);
}

}  // namespace

PdfWriter::~PdfWriter() {
  Discard();
}

bool PdfWriter::Open(const std::string& path, const std::string& title, std::string* error) {
  Discard();
  const CairoLibrary& cairo = Cairo();
  if (!cairo.loaded) {
    *error = "cairo (libcairo.so.2) is not installed";
    return false;
  }
  // The size is set per page; this one is replaced before anything is drawn.
  cairo_surface_t* surface = cairo.pdfSurfaceCreate(path.c_str(), 612, 792);
  if (cairo.surfaceStatus(surface) != CAIRO_STATUS_SUCCESS) {
    *error = "cannot make the PDF file " + path;
    cairo.surfaceDestroy(surface);
    return false;
  }
  cairo.pdfSurfaceSetMetadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo.pdfSurfaceSetMetadata(surface, CAIRO_PDF_METADATA_CREATOR, "Ovametric");
  surface_ = surface;
  pages_ = 0;
  return true;
}

bool PdfWriter::AddPage(const gdi::Surface& printable, const std::vector<gdi::PageText>& texts,
                        const PdfPage& page, KeepGoing keepGoing, void* context, bool* stopped) {
  *stopped = false;
  const CairoLibrary& cairo = Cairo();
  if (surface_ == nullptr || page.dotsPerInch <= 0)
    return false;
  const double pointsPerDot = 72.0 / page.dotsPerInch;
  cairo.pdfSurfaceSetSize(AsCairo(surface_), page.paper.x * pointsPerDot,
                          page.paper.y * pointsPerDot);
  cairo_t* cr = cairo.create(AsCairo(surface_));
  cairo.scale(cr, pointsPerDot, pointsPerDot);
  DrawTexts(cr, texts, page.offset);
  const int stride = printable.width * 4;
  bool ok = cairo.formatStrideForWidth(CAIRO_FORMAT_RGB24, printable.width) == stride;
  // The pixels are 0x00RRGGBB words, cairo's RGB24 layout; cairo only reads them.
  auto* bytes = reinterpret_cast<unsigned char*>(const_cast<gdi::Pixel*>(printable.pixels.data()));
  for (int top = 0; ok && top < printable.height; top += kBandRows) {
    if (keepGoing != nullptr && !keepGoing(context)) {
      *stopped = true;
      ok = false;
      break;
    }
    const int rows = printable.height - top < kBandRows ? printable.height - top : kBandRows;
    cairo_surface_t* band =
        cairo.imageSurfaceCreateForData(bytes + static_cast<size_t>(top) * stride,
                                        CAIRO_FORMAT_RGB24, printable.width, rows, stride);
    // Each band sits a twentieth of a dot inside its box: renderers that round an image's far
    // edge up to the next dot (poppler does) then still map it one dot to one dot.
    cairo.save(cr);
    cairo.translate(cr, page.offset.x + kInset, page.offset.y + top + kInset);
    cairo.scale(cr, (printable.width - 2 * kInset) / printable.width, (rows - 2 * kInset) / rows);
    cairo.setSourceSurface(cr, band, 0, 0);
    cairo.patternSetFilter(cairo.getSource(cr), CAIRO_FILTER_NEAREST);
    cairo.rectangle(cr, 0, 0, printable.width, rows);
    cairo.fill(cr);
    cairo.restore(cr);
    cairo.surfaceDestroy(band);
    ok = cairo.status(cr) == CAIRO_STATUS_SUCCESS;
  }
  if (ok && keepGoing != nullptr && !keepGoing(context)) {
    *stopped = true;
    ok = false;
  }
  if (ok) {
    cairo.showPage(cr);
    ok = cairo.status(cr) == CAIRO_STATUS_SUCCESS;
  }
  cairo.destroy(cr);
  if (ok)
    ++pages_;
  return ok;
}

bool PdfWriter::Close() {
  if (surface_ == nullptr)
    return false;
  const CairoLibrary& cairo = Cairo();
  cairo.surfaceFinish(AsCairo(surface_));
  const bool ok = cairo.surfaceStatus(AsCairo(surface_)) == CAIRO_STATUS_SUCCESS;
  cairo.surfaceDestroy(AsCairo(surface_));
  surface_ = nullptr;
  return ok;
}

void PdfWriter::Discard() {
  if (surface_ == nullptr)
    return;
  const CairoLibrary& cairo = Cairo();
  cairo.surfaceFinish(AsCairo(surface_));
  cairo.surfaceDestroy(AsCairo(surface_));
  surface_ = nullptr;
}

}  // namespace platform::printing
