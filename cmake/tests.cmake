# The tests: two executables of GoogleTest cases, and the programs under tests/programs/NAME/ that
# tests drive from outside, one executable each.
#
# ovametric_platform_tests holds the platform's tests (tests/platform/): they link only the
# platform's layers and see only their headers (internal ones included), tests/platform/ and
# tests/support/, so a platform test that includes a header of the program fails to compile.
# ovametric_tests holds the rest and reaches every layer from the source root. What both share
# (tests/support/ and the helpers of tests/platform/) is a library built under the platform's rule.
find_package(GTest REQUIRED)
include(GoogleTest)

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

# The platform's tests see tests/platform/ and tests/support/ through links in a folder of their
# own, not the whole source root.
ovametric_platform_layers(OVAMETRIC_PLATFORM_LAYERS OVAMETRIC_PLATFORM_INCLUDES)
set(OVAMETRIC_PLATFORM_TEST_INCLUDE ${OVAMETRIC_LAYER_ROOT}/platform_tests)
file(REMOVE_RECURSE ${OVAMETRIC_PLATFORM_TEST_INCLUDE})
file(MAKE_DIRECTORY ${OVAMETRIC_PLATFORM_TEST_INCLUDE}/tests)
foreach(folder platform support)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/tests/${folder}
       ${OVAMETRIC_PLATFORM_TEST_INCLUDE}/tests/${folder} SYMBOLIC)
endforeach()

file(GLOB_RECURSE OVAMETRIC_TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS
     tests/support/*.cpp tests/platform/*.cpp)
list(FILTER OVAMETRIC_TEST_SUPPORT_SOURCES EXCLUDE REGEX "_test\\.cpp$")
add_library(ovametric_test_support STATIC ${OVAMETRIC_TEST_SUPPORT_SOURCES})
target_include_directories(ovametric_test_support PUBLIC
  ${OVAMETRIC_PLATFORM_TEST_INCLUDE} ${OVAMETRIC_PLATFORM_INCLUDES})
target_link_libraries(ovametric_test_support PUBLIC
  ${OVAMETRIC_PLATFORM_LAYERS} PkgConfig::OVAMETRIC_GDI Threads::Threads
  GTest::gtest GTest::gmock)
target_compile_definitions(ovametric_test_support PUBLIC
  OVAMETRIC_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  OVAMETRIC_BINARY_DIR="${CMAKE_BINARY_DIR}"
  OVAMETRIC_STANDALONE_OVA=$<BOOL:${OVAMETRIC_STANDALONE_OVA}>)

file(GLOB_RECURSE OVAMETRIC_PLATFORM_TEST_SOURCES CONFIGURE_DEPENDS tests/platform/*_test.cpp)
# The rest, tests and their helpers in one list.
file(GLOB_RECURSE OVAMETRIC_TEST_SOURCES CONFIGURE_DEPENDS tests/*.cpp)
list(FILTER OVAMETRIC_TEST_SOURCES EXCLUDE REGEX "/tests/(programs|fuzz|platform)/")
list(REMOVE_ITEM OVAMETRIC_TEST_SOURCES ${OVAMETRIC_TEST_SUPPORT_SOURCES})

add_executable(ovametric_platform_tests ${OVAMETRIC_PLATFORM_TEST_SOURCES})
target_link_libraries(ovametric_platform_tests PRIVATE ovametric_test_support GTest::gtest_main)

add_executable(ovametric_tests ${OVAMETRIC_TEST_SOURCES})
target_include_directories(ovametric_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(ovametric_tests PRIVATE
  ${OVAMETRIC_ALL_LAYERS} ovametric_test_support GTest::gtest_main)

foreach(tests ovametric_tests ovametric_platform_tests)
  ovametric_loads_display_module(${tests})
  add_dependencies(${tests} ovametric ${OVAMETRIC_TEST_PROGRAM_NAMES})
  if(OVAMETRIC_STANDALONE_OVA)
    add_dependencies(${tests} ova)
  endif()
  gtest_discover_tests(${tests} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endforeach()
