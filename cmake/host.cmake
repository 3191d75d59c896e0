# The host bridge reads labels from block devices with libblkid where udev keeps no links.
pkg_check_modules(BLKID REQUIRED IMPORTED_TARGET blkid)
target_link_libraries(ovametric_core PUBLIC PkgConfig::BLKID)
