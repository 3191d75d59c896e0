# The lowest layers of platform/: what every part of it uses, the DOS and BIOS front end with the
# machines behind it, and the KERNEL and multimedia services.

# Trace, reading files to their end, symbols of libraries opened at run time, the configuration
# folder and the user's home, the profile-file syntax, the basic Windows types and the virtual-key
# codes.
ovametric_layer(ovametric_base FILES
  platform/config_folder.cpp platform/config_folder.h
  platform/file_target.cpp platform/file_target.h
  platform/file_text.cpp platform/file_text.h
  platform/library_symbol.h
  platform/login_home.cpp platform/login_home.h platform/passwd_home.cpp
  platform/profile_text.cpp platform/profile_text.h
  platform/standard_descriptors.cpp platform/standard_descriptors.h
  platform/trace.cpp platform/trace.h
  platform/virtual_keys.h platform/windows_types.h)

# The DOS and BIOS services and the machines that answer them: the simulated PC and this host.
ovametric_layer(ovametric_dos
  FOLDERS platform/dos platform/simulated platform/host
  FILES platform/pc.h platform/current_pc.cpp
        platform/machine_fault.cpp platform/machine_fault.h
        platform/survey_pass.cpp platform/survey_pass.h
        platform/drive_wait.cpp platform/drive_wait.h
        platform/machine_selection.cpp platform/machine_selection.h)
target_link_libraries(ovametric_dos PUBLIC ovametric_base)
# The host bridge reads labels from block devices with libblkid where udev keeps no links. Only its
# header is needed to build; the library is loaded when a device is first probed.
pkg_check_modules(BLKID REQUIRED blkid)
target_include_directories(ovametric_dos PRIVATE ${BLKID_INCLUDE_DIRS})
target_link_libraries(ovametric_dos PRIVATE ${CMAKE_DL_LIBS})
# What the terminal can show, from its terminfo entry (ncurses' terminfo library; linked in where
# the program links its libraries statically, cmake/startup.cmake).
pkg_check_modules(OVAMETRIC_TINFO REQUIRED IMPORTED_TARGET tinfo)
target_link_libraries(ovametric_dos PRIVATE PkgConfig::OVAMETRIC_TINFO)

# KERNEL (profile files, error mode, drive types, procedure instances) and MMSYSTEM.
ovametric_layer(ovametric_kernel
  FOLDERS platform/kernel platform/mmsystem
  FILES platform/kernel.h platform/mmsystem.h)
target_link_libraries(ovametric_kernel PUBLIC ovametric_base PRIVATE ovametric_dos)
