// libcups and cairo, loaded the first time the program prints or lists printers: a run that never
// prints never loads them (nor the dozens of libraries cairo pulls in).
#pragma once

#include <cairo/cairo-pdf.h>
#include <cairo/cairo.h>
#include <cups/cups.h>

namespace platform::printing {

// The pointer types come from the CUPS headers through decltype, which does not evaluate its
// operand: nothing here needs linking to libcups, yet calls stay type-checked. The pointers start
// null, so check `loaded` before calling through one.
struct CupsLibrary {
  decltype(&cupsSetServer) setServer = nullptr;
  // Allocates the destination array; the caller gives it back through `freeDests` with the same
  // count.
  decltype(&cupsGetDests2) getDests2 = nullptr;
  // Points into the array it searches, so the result dies with `freeDests`.
  decltype(&cupsGetDest) getDest = nullptr;
  decltype(&cupsFreeDests) freeDests = nullptr;
  decltype(&cupsGetOption) getOption = nullptr;
  // The result belongs to the caller and is released with `freeDestInfo`.
  decltype(&cupsCopyDestInfo) copyDestInfo = nullptr;
  decltype(&cupsFreeDestInfo) freeDestInfo = nullptr;
  decltype(&cupsGetDestMediaDefault) getDestMediaDefault = nullptr;
  decltype(&cupsFindDestDefault) findDestDefault = nullptr;
  decltype(&ippGetResolution) ippResolution = nullptr;
  decltype(&cupsPrintFile2) printFile2 = nullptr;
  decltype(&cupsLastErrorString) lastErrorString = nullptr;
  decltype(&cupsServer) server = nullptr;
  decltype(&cupsEncryption) encryption = nullptr;
  decltype(&ippPort) port = nullptr;
  // A connection opened here is ended with `close`.
  decltype(&httpConnect2) connect = nullptr;
  decltype(&httpSetTimeout) setTimeout = nullptr;
  decltype(&httpClose) close = nullptr;
  bool loaded = false;
};

// Typed from the cairo headers in the same way, and null until loaded.
struct CairoLibrary {
  decltype(&cairo_pdf_surface_create) pdfSurfaceCreate = nullptr;
  decltype(&cairo_pdf_surface_set_size) pdfSurfaceSetSize = nullptr;
  decltype(&cairo_pdf_surface_set_metadata) pdfSurfaceSetMetadata = nullptr;
  // Draws on the caller's pixels without copying them, so the buffer must outlive the surface; its
  // row length should come from `formatStrideForWidth`.
  decltype(&cairo_image_surface_create_for_data) imageSurfaceCreateForData = nullptr;
  decltype(&cairo_format_stride_for_width) formatStrideForWidth = nullptr;
  decltype(&cairo_surface_status) surfaceStatus = nullptr;
  // Completes the PDF output, so look at `surfaceStatus` afterwards for write errors;
  // `surfaceDestroy` only drops a reference.
  decltype(&cairo_surface_finish) surfaceFinish = nullptr;
  decltype(&cairo_surface_destroy) surfaceDestroy = nullptr;
  decltype(&cairo_create) create = nullptr;
  decltype(&cairo_destroy) destroy = nullptr;
  decltype(&cairo_status) status = nullptr;
  decltype(&cairo_save) save = nullptr;
  decltype(&cairo_restore) restore = nullptr;
  decltype(&cairo_scale) scale = nullptr;
  decltype(&cairo_translate) translate = nullptr;
  decltype(&cairo_set_source_surface) setSourceSurface = nullptr;
  // The pattern is borrowed from the context and must not be destroyed; a filter set on it is lost
  // when the source is replaced.
  decltype(&cairo_get_source) getSource = nullptr;
  decltype(&cairo_pattern_set_filter) patternSetFilter = nullptr;
  decltype(&cairo_rectangle) rectangle = nullptr;
  decltype(&cairo_fill) fill = nullptr;
  decltype(&cairo_show_page) showPage = nullptr;
  decltype(&cairo_set_source_rgb) setSourceRgb = nullptr;
  decltype(&cairo_user_font_face_create) userFontFaceCreate = nullptr;
  decltype(&cairo_user_font_face_set_render_glyph_func) userFontFaceSetRenderGlyphFunc = nullptr;
  decltype(&cairo_font_face_destroy) fontFaceDestroy = nullptr;
  decltype(&cairo_set_font_face) setFontFace = nullptr;
  decltype(&cairo_set_font_size) setFontSize = nullptr;
  decltype(&cairo_text_extents) textExtents = nullptr;
  decltype(&cairo_move_to) moveTo = nullptr;
  decltype(&cairo_show_text) showText = nullptr;
  bool loaded = false;
};

// The libraries, loaded once; `loaded` is false where one is not installed.
const CupsLibrary& Cups();
const CairoLibrary& Cairo();

}  // namespace platform::printing
