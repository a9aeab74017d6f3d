# lexra_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>])
# Builds one GoogleTest executable and registers its tests with CTest.
include(GoogleTest)
function(lexra_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT TARGET GTest::gtest_main)
    find_package(GTest REQUIRED)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    TEST_LIST ${name}_TESTS)
  # gtest_discover_tests flattens a list in PROPERTIES (LABELS "unit;tsan"
  # would set LABELS to "unit" only), so the labels are set by a script that
  # ctest runs after discovery.
  set(labels unit ${ARG_LABELS})
  set(label_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${label_script}
    "foreach(t IN LISTS ${name}_TESTS)\n  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${labels}\")\nendforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_script})
endfunction()

# lexra_add_fuzzer(<name> SOURCES <files...> LIBS <targets...> [SEEDS <dir>]
#                  [RSS_LIMIT_MB <mb>] [MAX_LEN <bytes>])
# Only with LEXRA_FUZZ=ON (clang): builds a libFuzzer target and a CTest entry
# that runs it for LEXRA_FUZZ_SECONDS from a fresh corpus directory, failing
# when an input makes it use more than RSS_LIMIT_MB (default 2048) of memory.
# MAX_LEN sets the longest input libFuzzer makes (its default otherwise).
function(lexra_add_fuzzer name)
  cmake_parse_arguments(ARG "" "SEEDS;RSS_LIMIT_MB;MAX_LEN" "SOURCES;LIBS" ${ARGN})
  if(NOT LEXRA_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  if(NOT ARG_RSS_LIMIT_MB)
    set(ARG_RSS_LIMIT_MB 2048)
  endif()
  set(max_len "")
  if(ARG_MAX_LEN)
    set(max_len "-max_len=${ARG_MAX_LEN}")
  endif()
  add_test(NAME ${name}
    COMMAND sh -c "mkdir -p '${corpus}' && exec '$<TARGET_FILE:${name}>' -max_total_time=${LEXRA_FUZZ_SECONDS} -rss_limit_mb=${ARG_RSS_LIMIT_MB} ${max_len} -print_final_stats=1 '${corpus}' ${ARG_SEEDS}")
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()

# lexra_add_qt_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>])
# Builds one QTest executable (its own main via QTEST_MAIN) and registers it
# with CTest, run on Qt's offscreen platform so no display is needed.
function(lexra_add_qt_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    LABELS "unit;gui;${ARG_LABELS}"
    TIMEOUT 120)
endfunction()
