# libFuzzer targets (tests/fuzz/NAME_fuzz.cpp, seed corpus in tests/fuzz/corpus/NAME/), built only
# in a build of their own configured with clang and -DOVAMETRIC_FUZZ=ON, which also compiles every
# layer for coverage (CMakeLists.txt); the plain build stays on the default compiler.
# scripts/fuzz.sh builds and runs them.
file(GLOB OVAMETRIC_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
foreach(source IN LISTS OVAMETRIC_FUZZ_SOURCES)
  get_filename_component(target ${source} NAME_WE)
  add_executable(${target} ${source})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${OVAMETRIC_ALL_LAYERS})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endforeach()
