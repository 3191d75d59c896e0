# The displays and the window layer (USER with its dialogs and controls).
#
# The SDL2 display is a module of its own, ovametric_sdl.so, loaded at run time only when the SDL
# display is chosen (platform/display/sdl_module.h): the program links no SDL2, so ova and every
# start without a window skip loading SDL2 and the libraries it pulls in. The module takes the
# window layer's functions from the executable that loads it, so the executables that can open a
# display export theirs (ovametric_loads_display_module).
pkg_check_modules(OVAMETRIC_WINDOW REQUIRED IMPORTED_TARGET sdl2)
set(OVAMETRIC_SDL_SOURCES platform/display/sdl_display.cpp platform/display/sdl_graphics_window.cpp)

ovametric_layer(ovametric_display FOLDERS platform/display EXCLUDE ${OVAMETRIC_SDL_SOURCES})
target_link_libraries(ovametric_display PUBLIC ovametric_gdi PRIVATE ${CMAKE_DL_LIBS})

ovametric_layer(ovametric_user FOLDERS platform/user FILES platform/user.h)
target_link_libraries(ovametric_user PUBLIC ovametric_gdi ovametric_display PRIVATE ovametric_kernel)

# The displays still read the window layer's own state; until they see surfaces only, they link
# the layer above them and see its internal headers.
target_link_libraries(ovametric_display PRIVATE ovametric_user)
target_include_directories(ovametric_display PRIVATE ${OVAMETRIC_LAYER_ROOT}/ovametric_user/private)

list(TRANSFORM OVAMETRIC_SDL_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE ovametric_sdl_paths)
add_library(ovametric_sdl MODULE ${ovametric_sdl_paths})
set_property(GLOBAL APPEND PROPERTY OVAMETRIC_LAYER_SOURCES ${OVAMETRIC_SDL_SOURCES})
target_include_directories(ovametric_sdl PRIVATE
  $<TARGET_PROPERTY:ovametric_display,INCLUDE_DIRECTORIES>)
target_link_libraries(ovametric_sdl PRIVATE PkgConfig::OVAMETRIC_WINDOW)
# Beside the executables of the build tree (and, through a link, beside the test programs).
set_target_properties(ovametric_sdl PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_custom_command(TARGET ovametric_sdl POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tests
  COMMAND ${CMAKE_COMMAND} -E create_symlink ../ovametric_sdl.so ${CMAKE_BINARY_DIR}/tests/ovametric_sdl.so)

# An executable that may open the SDL display: it exports its symbols to the module and builds it.
function(ovametric_loads_display_module target)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  add_dependencies(${target} ovametric_sdl)
endfunction()

