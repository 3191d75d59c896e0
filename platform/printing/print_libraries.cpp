// Loads libcups and cairo by their sonames at first use.
#include "platform/printing/internal/print_libraries.h"

#include <dlfcn.h>

namespace platform::printing {

namespace {

template <class Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

}  // namespace

const CupsLibrary& Cups() {
  static const CupsLibrary cups = [] {
    CupsLibrary c;
    void* library = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
      return c;
    c.loaded =
        Find(library, "cupsSetServer", c.setServer) &&
        Find(library, "cupsGetDests2", c.getDests2) && Find(library, "cupsGetDest", c.getDest) &&
        Find(library, "cupsFreeDests", c.freeDests) &&
        Find(library, "cupsGetOption", c.getOption) &&
        Find(library, "cupsCopyDestInfo", c.copyDestInfo) &&
        Find(library, "cupsFreeDestInfo", c.freeDestInfo) &&
        Find(library, "cupsGetDestMediaDefault", c.getDestMediaDefault) &&
        Find(library, "cupsFindDestDefault", c.findDestDefault) &&
        Find(library, "ippGetResolution", c.ippResolution) &&
        Find(library, "cupsPrintFile2", c.printFile2) &&
        Find(library, "cupsLastErrorString", c.lastErrorString) &&
        Find(library, "cupsServer", c.server) && Find(library, "cupsEncryption", c.encryption) &&
        Find(library, "ippPort", c.port) && Find(library, "httpConnect2", c.connect) &&
        Find(library, "httpSetTimeout", c.setTimeout) && Find(library, "httpClose", c.close);
    return c;
  }();
  return cups;
}

const CairoLibrary& Cairo() {
  static const CairoLibrary cairo = [] {
    CairoLibrary c;
    void* library = ::dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
      return c;
    c.loaded = Find(library, "cairo_pdf_surface_create", c.pdfSurfaceCreate) &&
               Find(library, "cairo_pdf_surface_set_size", c.pdfSurfaceSetSize) &&
               Find(library, "cairo_pdf_surface_set_metadata", c.pdfSurfaceSetMetadata) &&
               Find(library, "cairo_image_surface_create_for_data", c.imageSurfaceCreateForData) &&
               Find(library, "cairo_format_stride_for_width", c.formatStrideForWidth) &&
               Find(library, "cairo_surface_status", c.surfaceStatus) &&
               Find(library, "cairo_surface_finish", c.surfaceFinish) &&
               Find(library, "cairo_surface_destroy", c.surfaceDestroy) &&
               Find(library, "cairo_create", c.create) &&
               Find(library, "cairo_destroy", c.destroy) &&
               Find(library, "cairo_status", c.status) && Find(library, "cairo_save", c.save) &&
               Find(library, "cairo_restore", c.restore) && Find(library, "cairo_scale", c.scale) &&
               Find(library, "cairo_translate", c.translate) &&
               Find(library, "cairo_set_source_surface", c.setSourceSurface) &&
               Find(library, "cairo_get_source", c.getSource) &&
               Find(library, "cairo_pattern_set_filter", c.patternSetFilter) &&
               Find(library, "cairo_rectangle", c.rectangle) &&
               Find(library, "cairo_fill", c.fill) && Find(library, "cairo_show_page", c.showPage);
    return c;
  }();
  return cairo;
}

}  // namespace platform::printing
