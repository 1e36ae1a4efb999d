# The libFuzzer harnesses (fuzz/*_fuzzer.cpp), built instead of the game when ST_FUZZ is on, in a
# build folder of their own, with clang:
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DST_FUZZ=ON && cmake --build build-fuzz
# scripts/fuzz.sh builds them and runs each for a while on its seed corpus (fuzz/corpus/<name>/).
# Only the engine files the four readers need are built, so the build stays short.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "ST_FUZZ needs clang (libFuzzer): configure with CXX=clang++")
endif()
set(ST_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

add_library(st_fuzz_core STATIC
  ${ST_SCENE_CORE_SOURCES}
  src/platform/services/trace.cpp
  src/platform/services/regular_file.cpp
  src/platform/services/preference_store.cpp
  src/platform/services/data_folder_desktop.cpp
  src/platform/runner/options.cpp
  src/platform/render/quality.cpp
  src/platform/runner/script.cpp
)
target_include_directories(st_fuzz_core PUBLIC src)
target_link_libraries(st_fuzz_core PUBLIC glm::glm nlohmann_json::nlohmann_json SDL2::SDL2)
target_compile_options(st_fuzz_core PUBLIC ${ST_FUZZ_FLAGS})

foreach(harness scene_file preference_store script options)
  add_executable(${harness}_fuzzer fuzz/${harness}_fuzzer.cpp)
  target_link_libraries(${harness}_fuzzer PRIVATE st_fuzz_core)
  target_link_options(${harness}_fuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
endforeach()
