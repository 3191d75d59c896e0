# The benchmarks, with Google Benchmark.
find_package(benchmark REQUIRED)
file(GLOB_RECURSE OVAMETRIC_BENCH_SOURCES CONFIGURE_DEPENDS bench/*.cpp)
if(OVAMETRIC_BENCH_SOURCES)
  add_executable(ovametric_bench ${OVAMETRIC_BENCH_SOURCES})
  target_include_directories(ovametric_bench PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(ovametric_bench PRIVATE ${OVAMETRIC_ALL_LAYERS} benchmark::benchmark)
  set_target_properties(ovametric_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endif()
