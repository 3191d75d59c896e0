# ova as an executable of its own: the DOS edition alone, built from the same sources as
# ovametric but linked statically and not position independent, so that it starts like a small
# static program (no loader, no shared library, no relocation) and answers as quickly as df. It
# links libblkid in for the labels it reads from devices, and hands a chart on the SDL display to
# ovametric, which loads the SDL module (platform/standalone/). Sanitizer builds, and builds that
# link the system's shared libraries (a distribution's package), keep ova a name of ovametric.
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
  list(TRANSFORM OVAMETRIC_STANDALONE_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/
       OUTPUT_VARIABLE ovametric_standalone_paths)
  add_executable(ova ova_main.cpp ${ovametric_standalone_paths})
  target_link_libraries(ova PRIVATE
    ovametric_dosedition ovametric_display ovametric_dos ovametric_base ${OVAMETRIC_BLKID_ARCHIVE})
  # The pieces stand in for the display layer's loader, and see what it sees.
  target_include_directories(ova PRIVATE ${BLKID_INCLUDE_DIRS}
                                         $<TARGET_PROPERTY:ovametric_display,INCLUDE_DIRECTORIES>)
  set_target_properties(ova PROPERTIES POSITION_INDEPENDENT_CODE OFF
                                       RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  target_link_options(ova PRIVATE -static -no-pie -Wl,-O1)
  set(OVAMETRIC_EDITION_LINKS kova)
else()
  set(OVAMETRIC_EDITION_LINKS ova kova)
endif()
