# The DOS edition, ova.
ovametric_layer(ovametric_dosedition FOLDERS dosedition)
target_link_libraries(ovametric_dosedition
  PUBLIC ovametric_base
  PRIVATE ovametric_survey ovametric_chart ovametric_dos ovametric_console ovametric_current_machine
          ovametric_kernel)
