# The host bridge reads labels from block devices with libblkid where udev keeps no links. Only its
# header is needed to build; the library is loaded when a device is first probed.
pkg_check_modules(BLKID REQUIRED blkid)
target_include_directories(ovametric_dos PRIVATE ${BLKID_INCLUDE_DIRS})
target_link_libraries(ovametric_dos PRIVATE ${CMAKE_DL_LIBS})

# The standalone ova's own pieces: libblkid linked in, the user's home from /etc/passwd, and the SDL
# display left to ovametric (cmake/ova.cmake).
set(OVAMETRIC_STANDALONE_SOURCES
  platform/standalone/blkid_linked.cpp platform/standalone/login_home_from_passwd.cpp
  platform/standalone/sdl_in_ovametric.cpp)
set_property(GLOBAL APPEND PROPERTY OVAMETRIC_LAYER_SOURCES ${OVAMETRIC_STANDALONE_SOURCES})
