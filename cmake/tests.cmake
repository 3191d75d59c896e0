# The tests: one executable of GoogleTest cases, and the programs under tests/programs/NAME/ that
# tests drive from outside, one executable each. Tests reach every layer, internal headers
# included, from the source root.
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB_RECURSE OVAMETRIC_TEST_SOURCES CONFIGURE_DEPENDS tests/*.cpp)
list(FILTER OVAMETRIC_TEST_SOURCES EXCLUDE REGEX "/tests/(programs|fuzz)/")
file(GLOB OVAMETRIC_TEST_PROGRAMS LIST_DIRECTORIES true tests/programs/*)
set(OVAMETRIC_TEST_PROGRAM_NAMES)
foreach(program_dir IN LISTS OVAMETRIC_TEST_PROGRAMS)
  if(IS_DIRECTORY ${program_dir})
    get_filename_component(program ${program_dir} NAME)
    file(GLOB_RECURSE program_sources CONFIGURE_DEPENDS ${program_dir}/*.cpp)
    add_executable(${program} ${program_sources})
    target_include_directories(${program} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${program} PRIVATE ${OVAMETRIC_ALL_LAYERS})
    ovametric_loads_display_module(${program})
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(program STREQUAL "x_error_probe")  # starts SDL's video as the display module does
      target_link_libraries(${program} PRIVATE PkgConfig::OVAMETRIC_WINDOW ${CMAKE_DL_LIBS})
    endif()
    if(program STREQUAL "notification_server")  # a desktop's notification service, on sd-bus
      pkg_check_modules(OVAMETRIC_SD_BUS REQUIRED IMPORTED_TARGET libsystemd)
      target_link_libraries(${program} PRIVATE PkgConfig::OVAMETRIC_SD_BUS)
    endif()
    list(APPEND OVAMETRIC_TEST_PROGRAM_NAMES ${program})
  endif()
endforeach()

add_executable(ovametric_tests ${OVAMETRIC_TEST_SOURCES})
target_include_directories(ovametric_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(ovametric_tests PRIVATE
  ${OVAMETRIC_ALL_LAYERS} PkgConfig::OVAMETRIC_GDI Threads::Threads
  GTest::gtest GTest::gtest_main GTest::gmock)
target_compile_definitions(ovametric_tests PRIVATE
  OVAMETRIC_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  OVAMETRIC_BINARY_DIR="${CMAKE_BINARY_DIR}"
  OVAMETRIC_STANDALONE_OVA=$<BOOL:${OVAMETRIC_STANDALONE_OVA}>)
ovametric_loads_display_module(ovametric_tests)
add_dependencies(ovametric_tests ovametric ${OVAMETRIC_TEST_PROGRAM_NAMES})
if(OVAMETRIC_STANDALONE_OVA)
  add_dependencies(ovametric_tests ova)
endif()
gtest_discover_tests(ovametric_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
