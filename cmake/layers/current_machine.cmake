# The machine a run sees: chosen from the environment among the simulated PC and this host, and
# the calls that go to it whatever it is (CurrentPc, the survey pass, the machine's fault).
ovametric_layer(ovametric_current_machine FOLDERS platform/machine/current)
target_link_libraries(ovametric_current_machine
  PUBLIC ovametric_machine PRIVATE ovametric_simulated ovametric_host)
