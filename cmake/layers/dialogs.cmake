# The dialogs, with the alarm and printing.
ovametric_layer(ovametric_dialogs FOLDERS dialogs)
target_link_libraries(ovametric_dialogs
  PUBLIC ovametric_user ovametric_gdi
  PRIVATE ovametric_window_state ovametric_views ovametric_commdlg ovametric_resources
          ovametric_survey ovametric_kernel)
