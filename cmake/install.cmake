# What is installed: the program under its three names, its display module, the manual pages, the
# desktop entry and the program's icon for the desktop's icon theme, and nothing else. The pages and
# icons are made in the build tree under share/ as they are installed.
include(GNUInstallDirs)

# ova and kova are links to ovametric, made beside it in the build tree and installed as links, so
# that install_manifest.txt lists them. An edition that becomes an executable of its own installs
# its target here and leaves this list.
# The standalone ova (cmake/ova.cmake) is such an executable.
set(OVAMETRIC_PROGRAM_LINKS ${OVAMETRIC_EDITION_LINKS})
install(TARGETS ovametric RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(OVAMETRIC_STANDALONE_OVA)
  install(TARGETS ova RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
foreach(link IN LISTS OVAMETRIC_PROGRAM_LINKS)
  install(FILES ${CMAKE_BINARY_DIR}/${link} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()
# The program finds its display module in ../lib/ovametric from its own folder
# (platform/display/sdl_module.h), wherever the prefix is.
cmake_path(SET OVAMETRIC_MODULE_DESTINATION NORMALIZE "${CMAKE_INSTALL_BINDIR}/../lib/ovametric")
install(TARGETS ovametric_sdl LIBRARY DESTINATION ${OVAMETRIC_MODULE_DESTINATION})

set(OVAMETRIC_SHARE ${CMAKE_BINARY_DIR}/share)
set(OVAMETRIC_INSTALLED_DATA)

# Manual pages, compressed as the system keeps them (no name or time in the gzip header, so a
# rebuild gives the same bytes).
foreach(page ova kova ovametric)
  set(page_source ${CMAKE_SOURCE_DIR}/docs/man/${page}.1)
  set(page_copy ${OVAMETRIC_SHARE}/man/man1/${page}.1)
  add_custom_command(
    OUTPUT ${page_copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${page_source} ${page_copy}
    COMMAND gzip -9 -n -f ${page_copy}
    DEPENDS ${page_source}
    COMMENT "Compressing the manual page ${page}(1)"
    VERBATIM)
  list(APPEND OVAMETRIC_INSTALLED_DATA ${page_copy}.gz)
endforeach()

# The icon KOVA at the sizes of the icon theme and of the desktops' panels and menus, without
# smoothing (tools/icon_png).
add_executable(icon_png ${CMAKE_SOURCE_DIR}/tools/icon_png/icon_png.cpp)
target_link_libraries(icon_png PRIVATE ovametric_gdi)
set(OVAMETRIC_ICON_SIZES 16 22 24 32 48 64 128 256)
foreach(size IN LISTS OVAMETRIC_ICON_SIZES)
  set(icon_folder ${OVAMETRIC_SHARE}/icons/hicolor/${size}x${size}/apps)
  add_custom_command(
    OUTPUT ${icon_folder}/ovametric.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_folder}
    COMMAND icon_png ${CMAKE_SOURCE_DIR}/resources/icons/KOVA.txt ${size}
            ${icon_folder}/ovametric.png
    DEPENDS icon_png ${CMAKE_SOURCE_DIR}/resources/icons/KOVA.txt
    COMMENT "Making the ${size} x ${size} icon"
    VERBATIM)
  list(APPEND OVAMETRIC_INSTALLED_DATA ${icon_folder}/ovametric.png)
endforeach()
add_custom_target(ovametric_data ALL DEPENDS ${OVAMETRIC_INSTALLED_DATA})

install(FILES ${OVAMETRIC_SHARE}/man/man1/ova.1.gz ${OVAMETRIC_SHARE}/man/man1/kova.1.gz
              ${OVAMETRIC_SHARE}/man/man1/ovametric.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/data/ovametric.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS OVAMETRIC_ICON_SIZES)
  install(FILES ${OVAMETRIC_SHARE}/icons/hicolor/${size}x${size}/apps/ovametric.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
