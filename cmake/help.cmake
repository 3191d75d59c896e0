# The help engine's files, built into the window layer from their readable text in resources/help.
file(GLOB OVAMETRIC_HELP_TEXTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/help/*.txt)
set(OVAMETRIC_HELP_TABLE ${CMAKE_BINARY_DIR}/generated/resources/help_files.cpp)
add_custom_command(
  OUTPUT ${OVAMETRIC_HELP_TABLE}
  COMMAND ${CMAKE_COMMAND} -DRESOURCE_DIR=${CMAKE_SOURCE_DIR}/resources
          -DOUTPUT=${OVAMETRIC_HELP_TABLE} -P ${CMAKE_SOURCE_DIR}/cmake/scripts/embed_help.cmake
  DEPENDS ${OVAMETRIC_HELP_TEXTS} ${CMAKE_SOURCE_DIR}/cmake/scripts/embed_help.cmake
  COMMENT "Building the help files into the program")
target_sources(ovametric_user PRIVATE ${OVAMETRIC_HELP_TABLE})
