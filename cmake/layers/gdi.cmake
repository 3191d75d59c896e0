# The graphics layer: the built-in font strikes (cmake/fonts.cmake), libpng for snapshots.
include(cmake/fonts.cmake)
pkg_check_modules(OVAMETRIC_GDI REQUIRED IMPORTED_TARGET libpng)

ovametric_layer(ovametric_gdi FOLDERS platform/gdi)
target_sources(ovametric_gdi PRIVATE ${OVAMETRIC_FONT_TABLES})
target_link_libraries(ovametric_gdi PUBLIC ovametric_base
                      PRIVATE ovametric_console ovametric_kernel PkgConfig::OVAMETRIC_GDI)
