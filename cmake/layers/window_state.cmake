# The Windows edition, kova, in four layers, this the lowest: the state and names its parts
# share (the main window's state, its handles, class name, caption and timers).
ovametric_layer(ovametric_window_state FOLDERS winstate)
target_link_libraries(ovametric_window_state
  PUBLIC ovametric_base ovametric_user ovametric_gdi ovametric_survey)
