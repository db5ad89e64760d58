# Debian wants manual pages and changelogs compressed at the highest level and
# without a time stamp, so that a package builds reproducibly.
# tovikbit_gzip(FILE) makes FILE.gz beside FILE when FILE changes; a target
# must depend on FILE.gz for it to be made.
find_program(TOVIKBIT_GZIP gzip REQUIRED)

function(tovikbit_gzip file)
  get_filename_component(name "${file}" NAME)
  add_custom_command(OUTPUT "${file}.gz"
    COMMAND "${TOVIKBIT_GZIP}" -9nfk "${file}"
    DEPENDS "${file}"
    COMMENT "Compressing ${name}")
endfunction()
