# The host bridge reads labels from block devices with libblkid where udev keeps no links. Only its
# header is needed to build; the library is loaded when a device is first probed.
pkg_check_modules(BLKID REQUIRED blkid)
target_include_directories(ovametric_dos PRIVATE ${BLKID_INCLUDE_DIRS})
target_link_libraries(ovametric_dos PRIVATE ${CMAKE_DL_LIBS})
