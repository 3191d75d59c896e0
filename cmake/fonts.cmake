# The bitmap fonts, built into the graphics layer: tools/font_tables renders every strike of the
# font table (platform/gdi/font_strikes.cpp) from the font packages into one generated source of
# read-only tables. The packages are needed to build, never to run. OVAMETRIC_FONT_DIRS names the
# folders searched for the font files.
set(OVAMETRIC_FONT_DIRS /usr/share/fonts/X11/100dpi /usr/share/fonts/X11/misc
    CACHE STRING "Folders that hold the PCF font files the program is built with")

# FACE=FILE for each strike: Helvetica at 100 dpi (xfonts-100dpi), Terminus (xfonts-terminus).
set(OVAMETRIC_FONT_STRIKES)
foreach(size 08 10 12 14 18 24)
  list(APPEND OVAMETRIC_FONT_STRIKES helv=helvR${size}-ISO8859-1.pcf.gz
       helv-bold=helvB${size}-ISO8859-1.pcf.gz)
endforeach()
foreach(size 12 14 16 20 24 28 32)
  list(APPEND OVAMETRIC_FONT_STRIKES terminal=ter-u${size}n_unicode.pcf.gz
       terminal-bold=ter-u${size}b_unicode.pcf.gz)
endforeach()

set(font_arguments)
set(font_files)
foreach(strike IN LISTS OVAMETRIC_FONT_STRIKES)
  string(REPLACE "=" ";" parts ${strike})
  list(GET parts 0 face)
  list(GET parts 1 name)
  string(MAKE_C_IDENTIFIER ${name} variable)
  find_file(OVAMETRIC_FONT_${variable} ${name} PATHS ${OVAMETRIC_FONT_DIRS} NO_DEFAULT_PATH)
  if(NOT OVAMETRIC_FONT_${variable})
    if(name MATCHES "^helv")
      set(package xfonts-100dpi)
    else()
      set(package xfonts-terminus)
    endif()
    message(FATAL_ERROR "The font file ${name} is not in ${OVAMETRIC_FONT_DIRS}: install the "
                        "package ${package} (scripts/setup.sh does) or set OVAMETRIC_FONT_DIRS")
  endif()
  list(APPEND font_arguments ${face}=${OVAMETRIC_FONT_${variable}})
  list(APPEND font_files ${OVAMETRIC_FONT_${variable}})
endforeach()

pkg_check_modules(OVAMETRIC_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
add_executable(font_tables ${CMAKE_SOURCE_DIR}/tools/font_tables/font_tables.cpp
                           ${CMAKE_SOURCE_DIR}/platform/console/code_page_437.cpp)
target_include_directories(font_tables PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(font_tables PRIVATE PkgConfig::OVAMETRIC_FREETYPE)

set(OVAMETRIC_FONT_TABLES ${CMAKE_BINARY_DIR}/generated/built_in_strikes.cpp)
add_custom_command(
  OUTPUT ${OVAMETRIC_FONT_TABLES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND font_tables ${OVAMETRIC_FONT_TABLES} ${font_arguments}
  DEPENDS font_tables ${font_files}
  COMMENT "Rendering the built-in font strikes"
  VERBATIM)
