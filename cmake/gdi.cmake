# The graphics layer: FreeType and fontconfig for the bitmap fonts, libpng for snapshots, and the
# program's pictures and icons built in from their text form.
pkg_check_modules(OVAMETRIC_GDI REQUIRED IMPORTED_TARGET freetype2 fontconfig libpng)
target_link_libraries(ovametric_core PUBLIC PkgConfig::OVAMETRIC_GDI)

file(GLOB OVAMETRIC_PICTURE_TEXTS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/bitmaps/*.txt ${CMAKE_SOURCE_DIR}/resources/icons/*.txt)
set(OVAMETRIC_PICTURE_TABLE ${CMAKE_BINARY_DIR}/generated/resources/picture_table.cpp)
add_custom_command(
  OUTPUT ${OVAMETRIC_PICTURE_TABLE}
  COMMAND ${CMAKE_COMMAND} -DRESOURCE_DIR=${CMAKE_SOURCE_DIR}/resources
          -DOUTPUT=${OVAMETRIC_PICTURE_TABLE} -P ${CMAKE_SOURCE_DIR}/cmake/scripts/embed_pictures.cmake
  DEPENDS ${OVAMETRIC_PICTURE_TEXTS} ${CMAKE_SOURCE_DIR}/cmake/scripts/embed_pictures.cmake
  COMMENT "Building the picture resources into the program")
target_sources(ovametric_core PRIVATE ${OVAMETRIC_PICTURE_TABLE})
