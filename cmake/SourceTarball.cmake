# Run by cpack after it made the source package (CPACK_POST_BUILD_SCRIPTS, set
# in CPackOptions.cmake): CPack's own archive was made of nothing, and this puts
# the real one in its place. It holds the files git tracks, as they are in the
# checkout, under <name>/, and has the same bytes whoever makes it, from
# whichever clone, under any umask and whatever order the file system lists:
# entries in the index's order (paths sorted bytewise), owned by root (0/0),
# modes 0644 or 0755, every time the build's one time, compressed with fixed
# settings. Outside a git checkout (an unpacked tarball) there is no list of
# the files to take, so it fails and says so rather than pack what lies around.
#   CPACK_TOVIKBIT_SOURCE_DIR  the checkout's top
#   CPACK_PACKAGE_FILE_NAME    the top folder of the archive's paths
#   CPACK_PACKAGE_FILES        the archive to replace
#   SOURCE_DATE_EPOCH          (environment) the entries' time
set(source "${CPACK_TOVIKBIT_SOURCE_DIR}")
# On failure, CPack's empty archive goes too, so that none is left to pass for
# the real one.
macro(fail)
  file(REMOVE ${CPACK_PACKAGE_FILES})
  message(FATAL_ERROR ${ARGV})
endmacro()
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT epoch MATCHES "^[0-9]+$")
  fail("SOURCE_DATE_EPOCH is '${epoch}', not a number of seconds")
endif()
foreach(tool git tar xz)
  find_program(tovikbit_${tool} ${tool})
  if(NOT tovikbit_${tool})
    fail("the source tarball needs ${tool}, which is not installed")
  endif()
endforeach()

# The checkout's top itself, not a folder inside some other repository.
execute_process(COMMAND "${tovikbit_git}" rev-parse --show-prefix
  WORKING_DIRECTORY "${source}" RESULT_VARIABLE status OUTPUT_VARIABLE prefix ERROR_VARIABLE error
  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0 OR NOT prefix STREQUAL "")
  fail("${source} is not the top of a git checkout (${error}): the source tarball holds "
    "the files git tracks, so it is made from a checkout only")
endif()

foreach(archive IN LISTS CPACK_PACKAGE_FILES)
  # The file list goes from git to tar NUL-separated, so any name passes whole.
  execute_process(
    COMMAND "${tovikbit_git}" ls-files -z
    COMMAND "${tovikbit_tar}" --create --file=- --format=gnu --no-recursion --owner=root:0 --group=root:0
      --mtime=@${epoch} --mode=u=rwX,go=rX "--transform=s|^|${CPACK_PACKAGE_FILE_NAME}/|S"
      --null --verbatim-files-from --files-from=-
    COMMAND "${tovikbit_xz}" --format=xz --check=crc64 -6 --threads=1 --stdout
    WORKING_DIRECTORY "${source}"
    OUTPUT_FILE "${archive}.new"
    RESULTS_VARIABLE statuses ERROR_VARIABLE error)
  if(NOT statuses MATCHES "^0;0;0$")
    file(REMOVE "${archive}.new")
    fail("packing the files git tracks failed (${statuses}): ${error}")
  endif()
  file(RENAME "${archive}.new" "${archive}")
endforeach()
