# The test programs and their CTest entries. Every entry is named after its
# layer, the folder under tests/ it is in, then a dot: `ctest -R '^ui\.'` runs
# all of the view's tests, GoogleTest's, Qt Test's and scripts alike. The two
# program helpers below derive the layer from the folder and refuse a name
# without it; a script is added by add_test, named <layer>.<name>. Once the
# tree is configured, tovikbit_check_test_names refuses any entry that misses
# its layer, or that a program lists around the helpers.
include(GoogleTest)

# _tovikbit_test_layer(<name> <pattern> <usage>): fails unless <name> is the
# layer of the calling folder followed by what <pattern> matches.
function(_tovikbit_test_layer name pattern usage)
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REGEX REPLACE "/.*" "" layer "${folder}")
  if(NOT name MATCHES "^${layer}${pattern}$")
    message(FATAL_ERROR "The test program ${name} must be named ${usage}, with the layer ${layer} "
      "of its folder tests/${folder}")
  endif()
endfunction()

# tovikbit_add_gtest(NAME <layer>[.<program>] SOURCES <source>... [LINK <library>...]
#                    [PROPERTIES <name> <value>...])
# Builds a GoogleTest program (linked to GoogleTest's main, the libraries given
# and the build flags) and adds each of its tests as a CTest entry named NAME,
# a dot, then the test as GoogleTest names it: NAME ui.logic gives the program
# ui_logic_tests and entries such as ui.logic.KeyMeaning.Enter; NAME core gives
# core_tests and core.Rates.WorkedExamples. The tests are listed when CTest
# starts (PRE_TEST), parameterised ones by their names alone. PROPERTIES adds
# test properties to every entry.
function(tovikbit_add_gtest)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME" "SOURCES;LINK;PROPERTIES")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_NAME OR NOT arg_SOURCES)
    message(FATAL_ERROR "usage: tovikbit_add_gtest(NAME <layer>[.<program>] SOURCES <source>... "
      "[LINK <library>...] [PROPERTIES <name> <value>...])")
  endif()
  _tovikbit_test_layer("${arg_NAME}" "(\\.[a-z][a-z0-9]*)?" "<layer>[.<program>]")
  string(REPLACE "." "_" target "${arg_NAME}_tests")
  add_executable(${target} ${arg_SOURCES})
  target_link_libraries(${target} PRIVATE ${arg_LINK} GTest::gtest_main tovikbit_build_flags)
  set(properties "")
  if(arg_PROPERTIES)
    set(properties PROPERTIES ${arg_PROPERTIES})
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES TEST_PREFIX "${arg_NAME}."
    ${properties})
  # What gtest_discover_tests registered is this call's, so the check below
  # knows it for a named one.
  get_property(includes DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  list(GET includes -1 include)
  set_property(GLOBAL APPEND PROPERTY TOVIKBIT_TEST_INCLUDES "${include}")
endfunction()

# tovikbit_add_qt_test(NAME <layer>.<program> SOURCES <source>... LINK <library>...
#                      [PROPERTIES <name> <value>...])
# Builds a Qt Test program (moc on, linked to the libraries given and the
# build flags) and adds it as one CTest entry per test function, or per data
# row where the function has rows, named NAME, then the function as Qt Test
# knows it: NAME ui.focus gives the program ui_focus_tests, and its entry
# ui.focus.tabOrder:return-on-save runs "ui_focus_tests tabOrder:return-on-save".
# A failure then names the test that failed, and `ctest -R` runs or times one
# test alone. PROPERTIES adds test properties, one value each, to every entry.
#
# The entries are found when CTest starts, as gtest_discover_tests' PRE_TEST
# mode does: the program lists its functions and rows (-datatags) on the
# offscreen platform, again only when it has been rebuilt. Listing at test time
# rather than after linking keeps the build free of running test programs,
# which under the sanitizers would need their runtime options at build time.
function(tovikbit_add_qt_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME" "SOURCES;LINK;PROPERTIES")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_NAME OR NOT arg_SOURCES OR NOT arg_LINK)
    message(FATAL_ERROR "usage: tovikbit_add_qt_test(NAME <layer>.<program> SOURCES <source>... LINK <library>... "
      "[PROPERTIES <name> <value>...])")
  endif()
  _tovikbit_test_layer("${arg_NAME}" "\\.[a-z][a-z0-9]*" "<layer>.<program>")
  set(prefix "${arg_NAME}")
  string(REPLACE "." "_" target "${prefix}_tests")
  qt_add_executable(${target} ${arg_SOURCES})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_link_libraries(${target} PRIVATE ${arg_LINK} tovikbit_build_flags)

  set(discovery "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/QtTestDiscovery.cmake")
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  set(tests_file "${base}_qttests.cmake")
  set(properties LABELS gui TIMEOUT 120 ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${arg_PROPERTIES})
  string(CONCAT content
    "set(program [==[$<TARGET_FILE:${target}>]==])\n"
    "if(NOT EXISTS \"${tests_file}\" OR\n"
    "   NOT \"${tests_file}\" IS_NEWER_THAN \"\${program}\" OR\n"
    "   NOT \"${tests_file}\" IS_NEWER_THAN \"${discovery}\" OR\n"
    "   NOT \"${tests_file}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
    "  set(prefix [==[${prefix}]==])\n"
    "  set(tests_file [==[${tests_file}]==])\n"
    "  set(properties [==[${properties}]==])\n"
    "  include([==[${discovery}]==])\n"
    "endif()\n"
    "include([==[${tests_file}]==])\n"
    "# A list that failed is not kept: the next run asks the program again.\n"
    "if(tovikbit_unlisted)\n"
    "  file(REMOVE [==[${tests_file}]==])\n"
    "  unset(tovikbit_unlisted)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${base}_qtinclude.cmake" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_qtinclude.cmake")
  set_property(GLOBAL APPEND PROPERTY TOVIKBIT_TEST_INCLUDES "${base}_qtinclude.cmake")
endfunction()

# Called once the whole tree is configured: makes configuring fail when a
# test is added outside tests/, or in it by a bare add_test or
# gtest_discover_tests whose entries would miss their layer.
function(tovikbit_check_test_names)
  get_property(known GLOBAL PROPERTY TOVIKBIT_TEST_INCLUDES)
  tovikbit_project_folders(folders)
  foreach(folder IN LISTS folders)
    file(RELATIVE_PATH where "${PROJECT_SOURCE_DIR}" "${folder}")
    get_property(tests DIRECTORY "${folder}" PROPERTY TESTS)
    get_property(includes DIRECTORY "${folder}" PROPERTY TEST_INCLUDE_FILES)
    if(NOT where MATCHES "^tests/([^/]+)")
      if(tests OR includes)
        message(FATAL_ERROR "${where}/ adds tests (${tests}${includes}); they belong in the folder of their layer "
          "under tests/")
      endif()
      continue()
    endif()
    set(layer "${CMAKE_MATCH_1}")
    foreach(test IN LISTS tests)
      if(NOT test MATCHES "^${layer}\\.")
        message(FATAL_ERROR "The test ${test} in ${where}/ must be named ${layer}.<name>")
      endif()
    endforeach()
    foreach(include IN LISTS includes)
      if(NOT include IN_LIST known)
        message(FATAL_ERROR "${where}/ lists tests through ${include}, around tovikbit_add_gtest and "
          "tovikbit_add_qt_test, which name them after the layer ${layer}")
      endif()
    endforeach()
  endforeach()
endfunction()
