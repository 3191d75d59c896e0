# The DOS edition's graphics and presentation-chart library, drawing into the graphics screen.
ovametric_layer(ovametric_chart FOLDERS platform/chart)
target_link_libraries(ovametric_chart PUBLIC ovametric_gdi PRIVATE ovametric_display ovametric_dos
                      ovametric_current_machine)
