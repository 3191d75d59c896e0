# The window layer: USER with its dialogs, controls and help.
ovametric_layer(ovametric_user FOLDERS platform/user)
target_link_libraries(ovametric_user PUBLIC ovametric_gdi ovametric_display PRIVATE ovametric_kernel)
