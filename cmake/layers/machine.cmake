# The interface the machines answer (the Pc with its DOS-shaped answers, DOS's file names and
# tables, the call time limit, the wait handler), below the machines that implement it. The choice
# of machine above them is a layer of its own (current_machine.cmake).
ovametric_layer(ovametric_machine FOLDERS platform/machine EXCLUDE platform/machine/current)
target_link_libraries(ovametric_machine PUBLIC ovametric_base)
