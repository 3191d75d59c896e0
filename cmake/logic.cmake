# The system's logic, each part linking only the platform layers it calls.

# The drive survey both editions share.
ovametric_layer(ovametric_survey FOLDERS survey)
target_link_libraries(ovametric_survey PUBLIC ovametric_base PRIVATE ovametric_dos ovametric_kernel)

# The DOS edition, ova.
ovametric_layer(ovametric_dosedition FOLDERS dosedition)
target_link_libraries(ovametric_dosedition
  PUBLIC ovametric_base
  PRIVATE ovametric_survey ovametric_chart ovametric_dos ovametric_kernel)

# The program's menus, dialog templates, strings, bitmaps, icons and help files, as data, with the
# pictures and the help files built in from their text form.
ovametric_layer(ovametric_resources FOLDERS resources)
target_link_libraries(ovametric_resources PUBLIC ovametric_base PRIVATE ovametric_user ovametric_kernel)
ovametric_embed_resource_texts(ovametric_resources pictures.inc embed_pictures.cmake
  "Building the pictures into the resource table" GLOBS bitmaps/*.txt icons/*.txt)
ovametric_embed_resource_texts(ovametric_resources help_files.inc embed_help.cmake
  "Building the help files into the program" GLOBS help/*.txt)
target_include_directories(ovametric_resources PRIVATE ${CMAKE_BINARY_DIR}/generated)

# The Windows edition, kova, in four layers: the state and names its parts share (the main
# window's state, its handles, class name, caption and timers), the views that paint the drive
# table, the dialogs with the alarm and printing, and the application over them all.
ovametric_layer(ovametric_window_state FOLDERS winstate)
target_link_libraries(ovametric_window_state
  PUBLIC ovametric_base ovametric_user ovametric_gdi ovametric_survey)

ovametric_layer(ovametric_views FOLDERS views)
target_link_libraries(ovametric_views
  PUBLIC ovametric_gdi ovametric_window_state PRIVATE ovametric_user ovametric_survey)

ovametric_layer(ovametric_dialogs FOLDERS dialogs)
target_link_libraries(ovametric_dialogs
  PUBLIC ovametric_user ovametric_gdi
  PRIVATE ovametric_window_state ovametric_views ovametric_commdlg ovametric_resources
          ovametric_survey ovametric_kernel)

ovametric_layer(ovametric_windows_edition FOLDERS winapp)
target_link_libraries(ovametric_windows_edition
  PUBLIC ovametric_user ovametric_gdi
  PRIVATE ovametric_window_state ovametric_views ovametric_dialogs ovametric_commdlg
          ovametric_resources ovametric_survey ovametric_kernel ovametric_dos)
