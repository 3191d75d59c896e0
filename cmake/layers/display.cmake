# The displays. The headless one is in the layer; the SDL2 display is a module of its own,
# ovametric_sdl.so, loaded at run time only when the SDL display is chosen
# (platform/display/sdl_module.h): the program links no SDL2, so ova and every start without a
# window skip loading SDL2 and the libraries it pulls in. The module needs no symbol of the
# executable that loads it: it sees the window layer only through display.h.
pkg_check_modules(OVAMETRIC_WINDOW REQUIRED IMPORTED_TARGET sdl2 x11)
set(OVAMETRIC_SDL_SOURCES platform/display/sdl_display.cpp platform/display/sdl_graphics_window.cpp
  platform/display/sdl_x11_host.cpp)

ovametric_layer(ovametric_display FOLDERS platform/display EXCLUDE ${OVAMETRIC_SDL_SOURCES})
target_link_libraries(ovametric_display PUBLIC ovametric_gdi PRIVATE ${CMAKE_DL_LIBS})

list(TRANSFORM OVAMETRIC_SDL_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE ovametric_sdl_paths)
add_library(ovametric_sdl MODULE ${ovametric_sdl_paths})
set_property(GLOBAL APPEND PROPERTY OVAMETRIC_LAYER_SOURCES ${OVAMETRIC_SDL_SOURCES})
target_include_directories(ovametric_sdl PRIVATE
  $<TARGET_PROPERTY:ovametric_display,INCLUDE_DIRECTORIES>)
target_link_libraries(ovametric_sdl PRIVATE PkgConfig::OVAMETRIC_WINDOW)
# It takes nothing from the executable: a symbol left undefined fails the link (sanitizer runtimes,
# which the executables carry, aside).
if(NOT OVAMETRIC_SANITIZE AND NOT OVAMETRIC_FUZZ)
  target_link_options(ovametric_sdl PRIVATE -Wl,--no-undefined)
endif()
# No fuzz target opens it: in a fuzz build without a sanitizer it is left without the coverage
# instrumentation, one of whose symbols (__sancov_lowest_stack) the runtime that defines the rest
# in the executables does not export to a module.
if(OVAMETRIC_FUZZ AND NOT OVAMETRIC_SANITIZE)
  target_compile_options(ovametric_sdl PRIVATE -fno-sanitize=fuzzer-no-link)
endif()
# Beside the executables of the build tree (and, through a link, beside the test programs).
set_target_properties(ovametric_sdl PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_custom_command(TARGET ovametric_sdl POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tests
  COMMAND ${CMAKE_COMMAND} -E create_symlink ../ovametric_sdl.so ${CMAKE_BINARY_DIR}/tests/ovametric_sdl.so)

# An executable that may open the SDL display: building it builds the module.
function(ovametric_loads_display_module target)
  add_dependencies(${target} ovametric_sdl)
endfunction()

