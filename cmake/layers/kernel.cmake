# KERNEL: profile files, the error mode, drive types, procedure instances, global memory.
ovametric_layer(ovametric_kernel FOLDERS platform/kernel)
target_link_libraries(ovametric_kernel PUBLIC ovametric_base PRIVATE ovametric_current_machine)
