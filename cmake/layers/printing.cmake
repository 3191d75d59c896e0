# Printing: printers and jobs through libcups, PDF pages through cairo, both loaded at run time the
# first time the program prints, so only their headers are needed to build.
pkg_check_modules(OVAMETRIC_CAIRO_HEADERS REQUIRED cairo)
find_path(OVAMETRIC_CUPS_INCLUDE_DIR cups/cups.h REQUIRED)

ovametric_layer(ovametric_printing FOLDERS platform/printing)
target_include_directories(ovametric_printing PRIVATE ${OVAMETRIC_CAIRO_HEADERS_INCLUDE_DIRS}
                                                      ${OVAMETRIC_CUPS_INCLUDE_DIR})
target_link_libraries(ovametric_printing PUBLIC ovametric_gdi PRIVATE ${CMAKE_DL_LIBS})
