# The Debian package, made by `cpack -G DEB` in the build folder from what `cmake --install` puts
# under /usr, plus the two files every Debian package carries in /usr/share/doc/ovametric (its
# copyright and its changelog), which a plain install leaves out.
#
# Dependencies come from the linked libraries through dpkg-shlibdeps: those of the executable are
# needed, those of the SDL display module (SDL2) only recommended, as ova and a window without
# SDL2 (OVAMETRIC_DISPLAY=headless) run without them. libblkid is opened at run time, so no linked
# library names it; nor do libcups and cairo, opened when the program first prints, and only
# recommended.
set(OVAMETRIC_PACKAGE_VERSION ${PROJECT_VERSION})  # the project() line of CMakeLists.txt
set(OVAMETRIC_PACKAGE_MAINTAINER "Ovametric maintainers <maintainers@ovametric.example>"
    CACHE STRING "The maintainer named in the Debian package")

set(OVAMETRIC_PACKAGE_DOC ${CMAKE_BINARY_DIR}/share/doc/ovametric)
add_custom_command(
  OUTPUT ${OVAMETRIC_PACKAGE_DOC}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/debian/changelog
          ${OVAMETRIC_PACKAGE_DOC}/changelog
  COMMAND gzip -9 -n -f ${OVAMETRIC_PACKAGE_DOC}/changelog
  DEPENDS ${CMAKE_SOURCE_DIR}/data/debian/changelog
  VERBATIM)
add_custom_target(ovametric_package_doc ALL DEPENDS ${OVAMETRIC_PACKAGE_DOC}/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/data/debian/copyright ${OVAMETRIC_PACKAGE_DOC}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME ovametric)
set(CPACK_PACKAGE_VERSION ${OVAMETRIC_PACKAGE_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "report how much space is left on the drives")
set(CPACK_PACKAGE_DESCRIPTION
    "Ovametric shows the drives of this computer, or of a simulated PC, as the
drives C: to Z: of a DOS and Windows PC, with their type, volume label, total
size, free space and percentage free.

Two editions come in one executable: kova, a small window that surveys the
drives every few seconds, marks the figures that changed, and beeps and blinks
while a drive is under a free-space limit; and ova, a command-line tool that
prints the same table to standard output or draws it as a chart.

A drive that does not answer, such as a dead network share, is reported
offline instead of hanging the program.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};ovametric;ALL;/" "${CMAKE_BINARY_DIR};ovametric;debian;/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${OVAMETRIC_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)

# Read by cpack before it packages: computes Depends and Recommends from the built files. Written
# once every fragment is read, as the option of the libraries' linking is set in another.
function(ovametric_write_cpack_project_config)
  set(linked_in "")
  if(OVAMETRIC_STATIC_LIBRARIES AND NOT OVAMETRIC_SANITIZE)
    set(linked_in
"  message(WARNING \"This build links libpng and zlib into the program, \"
                  \"where the system's updates of them never reach it. A package for Debian is \"
                  \"made from a build configured with -DOVAMETRIC_STATIC_LIBRARIES=OFF.\")
")
  endif()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake CONTENT
"if(CPACK_GENERATOR STREQUAL \"DEB\")
${linked_in}  set(work \"${CMAKE_BINARY_DIR}/_CPackShlibdeps\")
  file(MAKE_DIRECTORY \"\${work}/debian\")
  file(WRITE \"\${work}/debian/control\" \"\")
  execute_process(
    COMMAND dpkg-shlibdeps -O --ignore-missing-info
            \"-e$<TARGET_FILE:ovametric>\" -dRecommends \"-e$<TARGET_FILE:ovametric_sdl>\"
    WORKING_DIRECTORY \"\${work}\"
    OUTPUT_VARIABLE substitutions RESULT_VARIABLE failed ERROR_VARIABLE why)
  if(failed)
    message(FATAL_ERROR \"dpkg-shlibdeps failed: \${why}\")
  endif()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS \"libblkid1\")
  if(substitutions MATCHES \"shlibs:Depends=([^\\n]*)\")
    string(PREPEND CPACK_DEBIAN_PACKAGE_DEPENDS \"\${CMAKE_MATCH_1}, \")
  endif()
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS \"libcups2, libcairo2\")
  if(substitutions MATCHES \"shlibs:Recommends=([^\\n]*)\")
    string(PREPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS \"\${CMAKE_MATCH_1}, \")
  endif()
endif()
")
endfunction()
cmake_language(DEFER CALL ovametric_write_cpack_project_config)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)
include(CPack)
