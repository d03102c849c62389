# One static library per source folder. Sources are picked up by glob, so adding
# a file to a folder needs no edit here; re-running the build re-globs.
#
#   tovek_library(<name> DIR <folder under src> [EXCLUDE <subfolder>...]
#                 DEPS <targets>... [PCH <headers>...] [QT])
function(tovek_library name)
  cmake_parse_arguments(A "QT" "DIR" "EXCLUDE;DEPS;PCH" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${A_DIR}/*.cpp
       ${CMAKE_SOURCE_DIR}/src/${A_DIR}/*.h)
  foreach(ex IN LISTS A_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "/src/${A_DIR}/${ex}/")
  endforeach()
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    # A folder with no sources yet still offers its include path and deps.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${A_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  if(A_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  if(A_PCH)
    target_precompile_headers(${name} PRIVATE ${A_PCH})
  endif()
  if(TOVEK_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  endif()
endfunction()

#   tovek_test(<name> DIR <folder under tests> DEPS <targets>... [QT] [CHECK_KEPT])
# One GoogleTest executable per library; every test case is registered with CTest.
# CHECK_KEPT runs each case with the check of kept work on (TOVEK_CHECK_KEPT=1).
function(tovek_test name)
  cmake_parse_arguments(A "QT;CHECK_KEPT" "DIR" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/tests/${A_DIR}/*.cpp
       ${CMAKE_SOURCE_DIR}/tests/${A_DIR}/*.h)
  foreach(ex IN LISTS A_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "/tests/${A_DIR}/${ex}/")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock)
  if(A_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  # The fixtures folder reaches the tests as a compile definition: an
  # ENVIRONMENT list given here would be split apart by CTest.
  target_compile_definitions(${name} PRIVATE TOVEK_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
  set(check_kept "")
  if(A_CHECK_KEPT)
    set(check_kept ENVIRONMENT_MODIFICATION "TOVEK_CHECK_KEPT=set:1")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${check_kept})
endfunction()

#   tovek_support_library(<name> DIR <folder under tests> DEPS <targets>... [QT])
# A library of test helpers shared by several test executables.
function(tovek_support_library name)
  cmake_parse_arguments(A "QT" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/tests/${A_DIR}/*.cpp
       ${CMAKE_SOURCE_DIR}/tests/${A_DIR}/*.h)
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${A_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  if(A_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

#   tovek_fuzz(<name> DEPS <targets>...)
# The fuzz harness tests/fuzz/<name>_fuzz.cpp (an LLVMFuzzerTestOneInput).
# Ordinarily it is linked with tests/fuzz/corpus_main.cpp and CTest runs its
# corpus tests/fuzz/corpus/<name> as the test fuzz_corpus.<name>; with
# TOVEK_LIBFUZZER it is a libFuzzer program, and CTest runs the corpus
# through it once (-runs=0).
function(tovek_fuzz name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/tests/fuzz)
  set(target fuzz_${name})
  if(TOVEK_LIBFUZZER)
    add_executable(${target} ${dir}/${name}_fuzz.cpp)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set(args -runs=0)
  else()
    add_executable(${target} ${dir}/${name}_fuzz.cpp ${dir}/corpus_main.cpp)
    set(args)
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${dir})
  target_link_libraries(${target} PRIVATE ${A_DEPS})
  add_test(NAME fuzz_corpus.${name} COMMAND ${target} ${args} ${dir}/corpus/${name})
  set_tests_properties(fuzz_corpus.${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
