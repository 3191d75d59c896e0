# The DOS console in code page 437, the terminal's capabilities, Ctrl-C as a pending request and
# the break handler: what the DOS front end, both machines and the editions write and wait with.
ovametric_layer(ovametric_console FOLDERS platform/console)
target_link_libraries(ovametric_console PUBLIC ovametric_base)
# What the terminal can show, from its terminfo entry (ncurses' terminfo library; linked in where
# the program links its libraries statically, cmake/startup.cmake).
pkg_check_modules(OVAMETRIC_TINFO REQUIRED IMPORTED_TARGET tinfo)
target_link_libraries(ovametric_console PRIVATE PkgConfig::OVAMETRIC_TINFO)
