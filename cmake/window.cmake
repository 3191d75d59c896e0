# The window layer's SDL2 display is a module of its own, ovametric_sdl.so, loaded at run time only
# when the SDL display is chosen (platform/display/sdl_module.h): the program links no SDL2, so ova
# and every start without a window skip loading SDL2 and the libraries it pulls in. The module takes
# the window layer's functions from the executable that loads it, so executables export theirs.
pkg_check_modules(OVAMETRIC_WINDOW REQUIRED IMPORTED_TARGET sdl2)
set(OVAMETRIC_SDL_SOURCE ${CMAKE_SOURCE_DIR}/platform/display/sdl_display.cpp
  ${CMAKE_SOURCE_DIR}/platform/display/sdl_graphics_window.cpp)
get_target_property(ovametric_core_sources ovametric_core SOURCES)
list(REMOVE_ITEM ovametric_core_sources ${OVAMETRIC_SDL_SOURCE})
set_target_properties(ovametric_core PROPERTIES SOURCES "${ovametric_core_sources}")

add_library(ovametric_sdl MODULE ${OVAMETRIC_SDL_SOURCE})
target_include_directories(ovametric_sdl PRIVATE
  $<TARGET_PROPERTY:ovametric_core,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(ovametric_sdl PRIVATE PkgConfig::OVAMETRIC_WINDOW)
# Beside the executables of the build tree (and, through a link, beside the test programs).
set_target_properties(ovametric_sdl PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_custom_command(TARGET ovametric_sdl POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tests
  COMMAND ${CMAKE_COMMAND} -E create_symlink ../ovametric_sdl.so ${CMAKE_BINARY_DIR}/tests/ovametric_sdl.so)
add_dependencies(ovametric_core ovametric_sdl)
install(TARGETS ovametric_sdl LIBRARY DESTINATION lib/ovametric)

# Every executable made from here on exports its symbols to the module.
set(CMAKE_ENABLE_EXPORTS ON)
