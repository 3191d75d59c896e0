# The host bridge: this computer's mounts as the drives of a PC.
ovametric_layer(ovametric_host FOLDERS platform/host)
target_link_libraries(ovametric_host PUBLIC ovametric_machine PRIVATE ovametric_console)
# It reads labels from block devices with libblkid where udev keeps no links. Only its header is
# needed to build; the library is loaded when a device is first probed.
pkg_check_modules(BLKID REQUIRED blkid)
target_include_directories(ovametric_host PRIVATE ${BLKID_INCLUDE_DIRS})
target_link_libraries(ovametric_host PRIVATE ${CMAKE_DL_LIBS})
