// Loads libcups and cairo by their sonames at first use.
#include "platform/printing/internal/print_libraries.h"

#include <dlfcn.h>

#include "platform/base/library_symbol.h"

namespace platform::printing {

// The table is filled once, on the first call, and the language makes threads that arrive
// meanwhile wait for it. A failure is kept just as a success is: if libcups was missing then,
// later calls get the same table with `loaded` false and do not try again. The functions in
// printers.cpp test `loaded` before they call through a pointer.
const CupsLibrary& Cups() {
  static const CupsLibrary cups = [] {
    CupsLibrary c;
    // RTLD_NOW binds the library's own symbols here, so that a broken installation shows as a null
    // handle and not as a crash in a later call; RTLD_LOCAL keeps its names out of the program's
    // symbol lookup. The handle is not closed, because the table's pointers lead into the library.
    void* library = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
      return c;
    // The chain stops at the first symbol that is not found, so `loaded` is true only when all of
    // them were. With `loaded` false some pointers may be filled already, so a single pointer says
    // nothing about the rest.
    c.loaded = FindLibrarySymbol(library, "cupsSetServer", c.setServer) &&
               FindLibrarySymbol(library, "cupsGetDests2", c.getDests2) &&
               FindLibrarySymbol(library, "cupsGetDest", c.getDest) &&
               FindLibrarySymbol(library, "cupsFreeDests", c.freeDests) &&
               FindLibrarySymbol(library, "cupsGetOption", c.getOption) &&
               FindLibrarySymbol(library, "cupsCopyDestInfo", c.copyDestInfo) &&
               FindLibrarySymbol(library, "cupsFreeDestInfo", c.freeDestInfo) &&
               FindLibrarySymbol(library, "cupsGetDestMediaDefault", c.getDestMediaDefault) &&
               FindLibrarySymbol(library, "cupsFindDestDefault", c.findDestDefault) &&
               FindLibrarySymbol(library, "ippGetResolution", c.ippResolution) &&
               FindLibrarySymbol(library, "cupsPrintFile2", c.printFile2) &&
               FindLibrarySymbol(library, "cupsLastErrorString", c.lastErrorString) &&
               FindLibrarySymbol(library, "cupsServer", c.server) &&
               FindLibrarySymbol(library, "cupsEncryption", c.encryption) &&
               FindLibrarySymbol(library, "ippPort", c.port) &&
               FindLibrarySymbol(library, "httpConnect2", c.connect) &&
               FindLibrarySymbol(library, "httpSetTimeout", c.setTimeout) &&
               FindLibrarySymbol(library, "httpClose", c.close);
    return c;
  }();
  return cups;
}

// Filled once and kept, like the table of Cups(). PdfWriter::Open tests `loaded`; the writer's
// other methods go by their surface instead, which is non-null only after an Open that succeeded.
const CairoLibrary& Cairo() {
  static const CairoLibrary cairo = [] {
    CairoLibrary c;
    void* library = ::dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
      return c;
    // The calls for the text layer and the metadata are required like the drawing ones: a cairo
    // that lacks one of them makes Open refuse the document, rather than give a PDF without its
    // hidden text.
    c.loaded =
        FindLibrarySymbol(library, "cairo_pdf_surface_create", c.pdfSurfaceCreate) &&
        FindLibrarySymbol(library, "cairo_pdf_surface_set_size", c.pdfSurfaceSetSize) &&
        FindLibrarySymbol(library, "cairo_pdf_surface_set_metadata", c.pdfSurfaceSetMetadata) &&
        FindLibrarySymbol(library, "cairo_image_surface_create_for_data",
                          c.imageSurfaceCreateForData) &&
        FindLibrarySymbol(library, "cairo_format_stride_for_width", c.formatStrideForWidth) &&
        FindLibrarySymbol(library, "cairo_surface_status", c.surfaceStatus) &&
        FindLibrarySymbol(library, "cairo_surface_finish", c.surfaceFinish) &&
        FindLibrarySymbol(library, "cairo_surface_destroy", c.surfaceDestroy) &&
        FindLibrarySymbol(library, "cairo_create", c.create) &&
        FindLibrarySymbol(library, "cairo_destroy", c.destroy) &&
        FindLibrarySymbol(library, "cairo_status", c.status) &&
        FindLibrarySymbol(library, "cairo_save", c.save) &&
        FindLibrarySymbol(library, "cairo_restore", c.restore) &&
        FindLibrarySymbol(library, "cairo_scale", c.scale) &&
        FindLibrarySymbol(library, "cairo_translate", c.translate) &&
        FindLibrarySymbol(library, "cairo_set_source_surface", c.setSourceSurface) &&
        FindLibrarySymbol(library, "cairo_get_source", c.getSource) &&
        FindLibrarySymbol(library, "cairo_pattern_set_filter", c.patternSetFilter) &&
        FindLibrarySymbol(library, "cairo_rectangle", c.rectangle) &&
        FindLibrarySymbol(library, "cairo_fill", c.fill) &&
        FindLibrarySymbol(library, "cairo_show_page", c.showPage) &&
        FindLibrarySymbol(library, "cairo_set_source_rgb", c.setSourceRgb) &&
        FindLibrarySymbol(library, "cairo_user_font_face_create", c.userFontFaceCreate) &&
        FindLibrarySymbol(library, "cairo_user_font_face_set_render_glyph_func",
                          c.userFontFaceSetRenderGlyphFunc) &&
        FindLibrarySymbol(library, "cairo_font_face_destroy", c.fontFaceDestroy) &&
        FindLibrarySymbol(library, "cairo_set_font_face", c.setFontFace) &&
        FindLibrarySymbol(library, "cairo_set_font_size", c.setFontSize) &&
        FindLibrarySymbol(library, "cairo_text_extents", c.textExtents) &&
        FindLibrarySymbol(library, "cairo_move_to", c.moveTo) &&
        FindLibrarySymbol(library, "cairo_show_text", c.showText);
    return c;
  }();
  return cairo;
}

}  // namespace platform::printing
