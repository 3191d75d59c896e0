# The DOS and BIOS services as the logic calls them, over the current machine.
ovametric_layer(ovametric_dos FOLDERS platform/dos)
target_link_libraries(ovametric_dos PUBLIC ovametric_machine ovametric_console
                      PRIVATE ovametric_current_machine)
