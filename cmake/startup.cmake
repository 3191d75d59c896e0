# What a run of the program costs before it does anything: on a virtual machine every shared
# library is opened, mapped, relocated and faulted in page by page, which cost more than all the
# rest of a run of ova. Outside sanitizer builds the program therefore links the C++ runtime,
# the graphics libraries and the terminfo library statically and loads no shared library but the
# C library (SDL2 and libblkid are loaded only when they are needed). A rebuild picks up fixes to
# those libraries.
# A distribution's package links the system's shared libraries instead, so that their updates
# reach the program (-DOVAMETRIC_STATIC_LIBRARIES=OFF; see cmake/package.cmake).
option(OVAMETRIC_STATIC_LIBRARIES
       "Link the C++ runtime and the graphics libraries into the program (a quicker start)" ON)
if(NOT OVAMETRIC_SANITIZE AND OVAMETRIC_STATIC_LIBRARIES)
  set(ovametric_gdi_archives)
  set(ovametric_gdi_all_static TRUE)
  foreach(name IN LISTS OVAMETRIC_GDI_STATIC_LIBRARIES)
    if(name STREQUAL "m")
      continue()
    endif()
    find_library(OVAMETRIC_STATIC_${name} NAMES lib${name}.a
                 HINTS ${OVAMETRIC_GDI_STATIC_LIBRARY_DIRS} NO_CACHE)
    if(OVAMETRIC_STATIC_${name})
      list(APPEND ovametric_gdi_archives ${OVAMETRIC_STATIC_${name}})
    else()
      set(ovametric_gdi_all_static FALSE)
    endif()
  endforeach()
  list(REMOVE_DUPLICATES ovametric_gdi_archives)
  if(ovametric_gdi_all_static)
    list(JOIN ovametric_gdi_archives "," ovametric_gdi_group)
    set_property(TARGET PkgConfig::OVAMETRIC_GDI PROPERTY INTERFACE_LINK_LIBRARIES
                 "$<LINK_GROUP:RESCAN,${ovametric_gdi_group}>" m)
  else()
    message(STATUS "Static archives of ${OVAMETRIC_GDI_STATIC_LIBRARIES} are not all installed: "
                   "the graphics libraries are linked as shared libraries")
  endif()
  find_library(OVAMETRIC_TINFO_ARCHIVE NAMES libtinfo.a HINTS ${OVAMETRIC_TINFO_LIBRARY_DIRS}
               NO_CACHE)
  if(OVAMETRIC_TINFO_ARCHIVE)
    set_property(TARGET PkgConfig::OVAMETRIC_TINFO PROPERTY INTERFACE_LINK_LIBRARIES
                 ${OVAMETRIC_TINFO_ARCHIVE})
  endif()
  # The program and its display module.
  target_link_options(ovametric PRIVATE -static-libstdc++ -static-libgcc -Wl,-O1 -Wl,--as-needed)
  target_link_options(ovametric_sdl PRIVATE -static-libstdc++ -static-libgcc -Wl,-O1 -Wl,--as-needed)
endif()

# The linker writes an executable in small pieces, and the kernel keeps what it wrote in the page
# cache as single pages. On this machine a run of ova from there took 80 microseconds longer than
# a run of a copy written in large pieces, which the page cache keeps in large folios. So the
# executables a run starts are rewritten once after each link, in large pieces.
function(ovametric_rewrite_after_link target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND dd if=$<TARGET_FILE:${target}> of=$<TARGET_FILE:${target}>.rewritten bs=4M status=none
    COMMAND chmod --reference=$<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.rewritten
    COMMAND mv -f $<TARGET_FILE:${target}>.rewritten $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
ovametric_rewrite_after_link(ovametric)
