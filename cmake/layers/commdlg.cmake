# The common dialogs: printing, the printer list and the print-to-file box.
ovametric_layer(ovametric_commdlg FOLDERS platform/commdlg)
target_link_libraries(ovametric_commdlg PUBLIC ovametric_user ovametric_printing
                      PRIVATE ovametric_kernel)
