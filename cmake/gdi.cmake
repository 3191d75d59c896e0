# The graphics layer: FreeType and fontconfig for the bitmap fonts, libpng for snapshots.
pkg_check_modules(OVAMETRIC_GDI REQUIRED IMPORTED_TARGET freetype2 fontconfig libpng)

ovametric_layer(ovametric_gdi FOLDERS platform/gdi FILES platform/gdi.h)
target_link_libraries(ovametric_gdi PUBLIC ovametric_base
                      PRIVATE ovametric_dos ovametric_kernel PkgConfig::OVAMETRIC_GDI)
