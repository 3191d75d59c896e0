# ova as an executable of its own: the DOS edition alone, built from the same sources as
# ovametric but linked statically and not position independent, so that it starts like a small
# static program (no loader, no shared library, no relocation) and answers as quickly as df. It
# links libblkid in for the labels it reads from devices, and hands a chart on the SDL display to
# ovametric, which loads the SDL module (platform/standalone/). Sanitizer builds, and builds that
# link the system's shared libraries (a distribution's package), keep ova a name of ovametric.
#
# The files of the libraries that ova replaces whole, each named with its layer and the stand-in
# that ova links instead. ovametric, the tests and the benchmarks take the library file through its
# layer; ova links the stand-in's object, so the linker never pulls the library file's object out
# of the layer's archive. That holds only while a library file defines nothing that its stand-in
# does not: each says so at its top, and linking ova checks it (cmake/scripts/).
set(OVAMETRIC_STANDALONE_SWAPS
  # layer           the library's file, then the stand-in
  ovametric_host    platform/host/blkid_loaded.cpp
                    platform/standalone/blkid_linked.cpp
  ovametric_base    platform/base/login_home.cpp
                    platform/standalone/login_home_from_passwd.cpp
  ovametric_display platform/display/sdl_module_loader.cpp
                    platform/standalone/sdl_module_in_ovametric.cpp
  ovametric_display platform/display/graphics_window_loader.cpp
                    platform/standalone/graphics_window_in_ovametric.cpp)
list(LENGTH OVAMETRIC_STANDALONE_SWAPS ovametric_swap_entries)
math(EXPR ovametric_last_swap "${ovametric_swap_entries} - 3")
set(ovametric_standins)
foreach(index RANGE 0 ${ovametric_last_swap} 3)
  math(EXPR standin_index "${index} + 2")
  list(GET OVAMETRIC_STANDALONE_SWAPS ${standin_index} standin)
  list(APPEND ovametric_standins ${CMAKE_SOURCE_DIR}/${standin})
  set_property(GLOBAL APPEND PROPERTY OVAMETRIC_LAYER_SOURCES ${standin})
endforeach()

set(OVAMETRIC_STANDALONE_OVA OFF)
if(NOT OVAMETRIC_SANITIZE AND NOT OVAMETRIC_FUZZ AND OVAMETRIC_STATIC_LIBRARIES)
  find_library(OVAMETRIC_LIBC_ARCHIVE NAMES libc.a NO_CACHE)
  find_library(OVAMETRIC_BLKID_ARCHIVE NAMES libblkid.a HINTS ${BLKID_LIBRARY_DIRS} NO_CACHE)
  if(OVAMETRIC_LIBC_ARCHIVE AND OVAMETRIC_BLKID_ARCHIVE AND ovametric_gdi_all_static)
    set(OVAMETRIC_STANDALONE_OVA ON)
  else()
    message(STATUS "The static archives of the C library, libblkid or the graphics libraries are "
                   "not all installed: ova is a name of ovametric")
  endif()
endif()

if(OVAMETRIC_STANDALONE_OVA)
  add_library(ovametric_standalone OBJECT ${ovametric_standins})
  target_link_libraries(ovametric_standalone PRIVATE ovametric_host ovametric_display ovametric_base)
  # The stand-ins for the display layer's loaders see what it sees.
  target_include_directories(ovametric_standalone PRIVATE ${BLKID_INCLUDE_DIRS}
                             $<TARGET_PROPERTY:ovametric_display,INCLUDE_DIRECTORIES>)
  set_target_properties(ovametric_standalone PROPERTIES POSITION_INDEPENDENT_CODE OFF)

  add_executable(ova ova_main.cpp)
  target_link_libraries(ova PRIVATE ovametric_standalone
    ovametric_dosedition ovametric_display ovametric_console ovametric_base ${OVAMETRIC_BLKID_ARCHIVE})
  foreach(index RANGE 0 ${ovametric_last_swap} 3)
    math(EXPR file_index "${index} + 1")
    math(EXPR standin_index "${index} + 2")
    list(GET OVAMETRIC_STANDALONE_SWAPS ${index} layer)
    list(GET OVAMETRIC_STANDALONE_SWAPS ${file_index} file)
    list(GET OVAMETRIC_STANDALONE_SWAPS ${standin_index} standin)
    string(REPLACE "." "\\." file_pattern "/${file}.o$")
    string(REPLACE "." "\\." standin_pattern "/${standin}.o$")
    set(file_object "$<FILTER:$<TARGET_OBJECTS:${layer}>,INCLUDE,${file_pattern}>")
    set(standin_objects "$<TARGET_OBJECTS:ovametric_standalone>")
    set(standin_object "$<FILTER:${standin_objects},INCLUDE,${standin_pattern}>")
    add_custom_command(TARGET ova PRE_LINK
      COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY_FILE=${file} -DSTANDIN=${standin}
              -DLIBRARY_OBJECT=${file_object} -DSTANDIN_OBJECT=${standin_object}
              -P ${CMAKE_SOURCE_DIR}/cmake/scripts/check_standalone_swap.cmake
      VERBATIM)
  endforeach()
  set_target_properties(ova PROPERTIES POSITION_INDEPENDENT_CODE OFF
                                       RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  target_link_options(ova PRIVATE -static -no-pie -Wl,-O1)
  ovametric_rewrite_after_link(ova)
  set(OVAMETRIC_EDITION_LINKS kova)
else()
  set(OVAMETRIC_EDITION_LINKS ova kova)
endif()
