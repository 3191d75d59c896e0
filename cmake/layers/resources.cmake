# The program's menus, dialog templates, strings, bitmaps, icons and help files, as data, with the
# pictures and the help files built in from their text form.
ovametric_layer(ovametric_resources FOLDERS resources)
target_link_libraries(ovametric_resources PUBLIC ovametric_base PRIVATE ovametric_user ovametric_kernel)
ovametric_embed_resource_texts(ovametric_resources pictures.inc embed_pictures.cmake
  "Building the pictures into the resource table" GLOBS bitmaps/*.txt icons/*.txt)
ovametric_embed_resource_texts(ovametric_resources help_files.inc embed_help.cmake
  "Building the help files into the program" GLOBS help/*.txt)
target_include_directories(ovametric_resources PRIVATE ${CMAKE_BINARY_DIR}/generated)
