# Fuzz targets (tests/fuzz/NAME_fuzz.cpp, seed corpus in tests/fuzz/corpus/NAME/). With
# -DOVAMETRIC_FUZZ=ON, in a build of its own configured with clang, they are libFuzzer programs,
# and every layer is compiled for coverage (CMakeLists.txt); scripts/fuzz.sh builds and runs them.
# In the ordinary test builds each target is linked with a small driver instead and replays its
# seed corpus as a test, so a target that stops building or an input that fails again is seen
# there too.
file(GLOB OVAMETRIC_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
foreach(source IN LISTS OVAMETRIC_FUZZ_SOURCES)
  get_filename_component(target ${source} NAME_WE)
  if(OVAMETRIC_FUZZ)
    add_executable(${target} ${source})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  else()
    string(REGEX REPLACE "_fuzz$" "" name ${target})
    set(target ${target}_replay)
    add_executable(${target} ${source} ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME FuzzCorpus.${name}
             COMMAND ${target} ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
    set_tests_properties(FuzzCorpus.${name} PROPERTIES TIMEOUT 300)
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${OVAMETRIC_ALL_LAYERS})
endforeach()
