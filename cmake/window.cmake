# The window layer's SDL2 display.
pkg_check_modules(OVAMETRIC_WINDOW REQUIRED IMPORTED_TARGET sdl2)
target_link_libraries(ovametric_core PUBLIC PkgConfig::OVAMETRIC_WINDOW)
