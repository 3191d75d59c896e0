# The simulated PC: built in code (the sample PC) or read from a machine file.
ovametric_layer(ovametric_simulated FOLDERS platform/simulated)
target_link_libraries(ovametric_simulated PUBLIC ovametric_machine PRIVATE ovametric_console)
