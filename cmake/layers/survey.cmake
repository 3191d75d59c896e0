# The drive survey both editions share.
ovametric_layer(ovametric_survey FOLDERS survey)
target_link_libraries(ovametric_survey PUBLIC ovametric_base
  PRIVATE ovametric_dos ovametric_current_machine ovametric_kernel ovametric_mmsystem)
