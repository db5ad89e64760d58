# Run by CTest, before the tests, for one Qt Test program whose list is out of
# date: asks the program for its test functions and data rows and writes one
# CTest entry for each into ${tests_file}. Given: program, prefix, tests_file,
# properties (name value ..., as tovikbit_add_qt_test set them).
#
# A row becomes an entry of its own when its tag is plain (letters, digits,
# blanks, - _ . , +) and unique in its function; a function with any other tag
# runs as one entry with all its rows, since Qt Test's command line gives a
# colon in a tag a meaning of its own (global and local tags). A program that
# cannot list its tests (not built, or failing before its tests run) stays one
# entry that runs everything, so the failure shows in the results instead of
# hiding; that list is dropped once read, so the next run asks again.

# CTest reads this with no policies of its own set.
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

function(_tovikbit_quote out value)
  set(${out} "[==[${value}]==]" PARENT_SCOPE)
endfunction()

set(_script "")
set(_props "")
foreach(_value IN LISTS properties)
  _tovikbit_quote(_quoted "${_value}")
  string(APPEND _props " ${_quoted}")
endforeach()

macro(_tovikbit_add name)
  _tovikbit_quote(_name "${name}")
  set(_args "")
  foreach(_arg ${ARGN})
    _tovikbit_quote(_quoted "${_arg}")
    string(APPEND _args " ${_quoted}")
  endforeach()
  _tovikbit_quote(_program "${program}")
  string(APPEND _script "add_test(${_name} ${_program}${_args})\n")
  string(APPEND _script "set_tests_properties(${_name} PROPERTIES${_props})\n")
endmacro()

set(_listed FALSE)
if(EXISTS "${program}")
  set(_platform "$ENV{QT_QPA_PLATFORM}")
  set(ENV{QT_QPA_PLATFORM} offscreen)
  execute_process(COMMAND "${program}" -datatags
    OUTPUT_VARIABLE _output ERROR_VARIABLE _errors RESULT_VARIABLE _result TIMEOUT 60)
  set(ENV{QT_QPA_PLATFORM} "${_platform}")
  if(_result EQUAL 0 AND _output MATCHES "[^\n]")
    set(_listed TRUE)
  else()
    message(WARNING "${program} -datatags failed (${_result}), so it runs as one test:\n${_errors}")
  endif()
endif()

if(NOT _listed)
  _tovikbit_add("${prefix}")
  set(tovikbit_unlisted TRUE)
else()
  # Each line: the class, the function, then its data tag if it has rows.
  string(REPLACE "\n" ";" _lines "${_output}")
  set(_functions "")
  foreach(_line IN LISTS _lines)
    if(NOT _line MATCHES "^[^ ]+ ([^ ]+)( (.*))?$")
      continue()
    endif()
    set(_function "${CMAKE_MATCH_1}")
    set(_tag "${CMAKE_MATCH_3}")
    if(NOT _function IN_LIST _functions)
      list(APPEND _functions "${_function}")
      set(_tags_${_function} "")
      set(_whole_${_function} FALSE)
    endif()
    if(_tag STREQUAL "")
      continue()
    endif()
    if(NOT _tag MATCHES "^[-A-Za-z0-9_.,+ ]+$" OR _tag IN_LIST _tags_${_function})
      set(_whole_${_function} TRUE)
    endif()
    list(APPEND _tags_${_function} "${_tag}")
  endforeach()
  foreach(_function IN LISTS _functions)
    if(_whole_${_function} OR _tags_${_function} STREQUAL "")
      _tovikbit_add("${prefix}.${_function}" "${_function}")
    else()
      foreach(_tag IN LISTS _tags_${_function})
        _tovikbit_add("${prefix}.${_function}:${_tag}" "${_function}:${_tag}")
      endforeach()
    endif()
  endforeach()
endif()

file(WRITE "${tests_file}" "${_script}")

cmake_policy(POP)
