# Run by cpack after it made the Debian package (CPACK_POST_BUILD_SCRIPTS, set
# in CPackOptions.cmake). CPack gives each member of the .deb's ar archive the
# mode of its temporary file, which follows the packer's umask (0664 under
# umask 002); dpkg-deb writes 0644 whatever the umask. This sets every
# member's mode field to 100644, so that the package's bytes do not depend on
# the umask.
find_program(tovikbit_dd dd)
if(NOT tovikbit_dd)
  message(FATAL_ERROR "dd (coreutils) is needed to set the package's member modes")
endif()
set(mode_file "${CPACK_TOPLEVEL_DIRECTORY}/member-mode")
file(WRITE "${mode_file}" "100644  ")

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  file(READ "${deb}" magic LIMIT 8)
  if(NOT magic STREQUAL "!<arch>\n")
    message(FATAL_ERROR "${deb} is not an ar archive")
  endif()
  file(SIZE "${deb}" size)
  # Each member: a 60-byte header (name 16, time 12, owner 6, group 6, mode 8,
  # size 10, end 2), then its data, padded to an even length.
  set(offset 8)
  while(offset LESS size)
    file(READ "${deb}" header OFFSET ${offset} LIMIT 60)
    string(LENGTH "${header}" header_length)
    string(SUBSTRING "${header}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    if(NOT header_length EQUAL 60 OR NOT member_size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${deb} has a broken member header at byte ${offset}")
    endif()
    math(EXPR mode_offset "${offset} + 40")
    execute_process(COMMAND "${tovikbit_dd}" "of=${deb}" bs=1 seek=${mode_offset} count=8 conv=notrunc status=none
      INPUT_FILE "${mode_file}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "could not set the mode of a member of ${deb}")
    endif()
    math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
file(REMOVE "${mode_file}")
