# Printing: libcups (printers and jobs) and cairo (PDF pages) are loaded at run time the first time
# the program prints, so only their headers are needed to build.
pkg_check_modules(OVAMETRIC_CAIRO_HEADERS REQUIRED cairo)
find_path(OVAMETRIC_CUPS_INCLUDE_DIR cups/cups.h REQUIRED)
target_include_directories(ovametric_core PRIVATE ${OVAMETRIC_CAIRO_HEADERS_INCLUDE_DIRS}
                                                  ${OVAMETRIC_CUPS_INCLUDE_DIR})
target_link_libraries(ovametric_core PUBLIC ${CMAKE_DL_LIBS})
