# The views that paint the drive table and the chart.
ovametric_layer(ovametric_views FOLDERS views)
target_link_libraries(ovametric_views
  PUBLIC ovametric_gdi ovametric_window_state PRIVATE ovametric_user ovametric_survey)
