# The Windows edition, kova: the application over its state, views and dialogs.
ovametric_layer(ovametric_windows_edition FOLDERS winapp)
target_link_libraries(ovametric_windows_edition
  PUBLIC ovametric_user ovametric_gdi
  PRIVATE ovametric_window_state ovametric_views ovametric_dialogs ovametric_commdlg
          ovametric_resources ovametric_survey ovametric_kernel ovametric_dos ovametric_console
          ovametric_current_machine)
