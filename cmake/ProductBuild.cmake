# The product build (the package's preset, ./run.sh: no tests, benchmarks or
# screenshot tool) compiles the product and nothing else, so it needs neither
# Qt Test nor GoogleTest and spends no time on what the package leaves out.

# tovikbit_project_folders(out): every folder of the configured tree, the top
# first, for the checks that look at each folder's targets.
function(tovikbit_project_folders out)
  set(pending "${PROJECT_SOURCE_DIR}")
  set(folders "")
  while(pending)
    list(POP_FRONT pending folder)
    list(APPEND folders "${folder}")
    get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${subfolders})
  endwhile()
  set(${out} "${folders}" PARENT_SCOPE)
endfunction()

# Called once the whole tree is configured: in a product build, makes
# configuring fail when a target is defined under tests/, tools/ or bench/ or
# compiles a source from there, whatever the kind of target.
function(tovikbit_check_product_build)
  if(TOVIKBIT_TESTS OR TOVIKBIT_BENCH OR TOVIKBIT_SCREENSHOTS)
    return()
  endif()
  set(outside "^(tests|tools|bench)(/|$)")
  tovikbit_project_folders(folders)
  foreach(folder IN LISTS folders)
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    file(RELATIVE_PATH where "${PROJECT_SOURCE_DIR}" "${folder}")
    if(targets AND where MATCHES "${outside}")
      message(FATAL_ERROR "The product build defines ${targets} in ${where}/; "
        "what is built there belongs to the tests, benchmarks or tools")
    endif()
    foreach(target IN LISTS targets)
      get_target_property(sources ${target} SOURCES)
      foreach(source IN LISTS sources)
        if(source MATCHES "^\\$<")
          continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${folder}" NORMALIZE OUTPUT_VARIABLE path)
        file(RELATIVE_PATH where "${PROJECT_SOURCE_DIR}" "${path}")
        if(where MATCHES "${outside}")
          message(FATAL_ERROR "The product build compiles ${where} into ${target}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
