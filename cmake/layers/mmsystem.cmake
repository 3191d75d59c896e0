# MMSYSTEM: the command-string interface to the current machine's CD audio device.
ovametric_layer(ovametric_mmsystem FOLDERS platform/mmsystem)
target_link_libraries(ovametric_mmsystem PUBLIC ovametric_base PRIVATE ovametric_current_machine)
