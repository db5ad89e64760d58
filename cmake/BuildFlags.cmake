# The flags every target of this project builds with, in one place: each
# target links tovikbit_build_flags, and nothing sets flags for a whole folder.
add_library(tovikbit_build_flags INTERFACE)

target_compile_options(tovikbit_build_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
  $<$<BOOL:${TOVIKBIT_WERROR}>:-Werror>
  # The rate formulas are evaluated one double operation at a time in a fixed
  # order; contraction into fused multiply-adds would move floor boundaries.
  -ffp-contract=off -fno-fast-math)

# Relocations read-only and bound at start, as Debian's hardening asks.
target_link_options(tovikbit_build_flags INTERFACE LINKER:-z,relro,-z,now)

# Release builds (and so the package) get the rest of Debian's hardening, the
# flags dpkg-buildflags gives with hardening=+all: stack protector, fortified
# libc calls, stack clash protection, control-flow protection and format
# checks. So do the None builds of distributions, which bring their own
# optimisation flags, and whose own hardening may lack some of these (Debian
# 12's has neither stack clash nor control-flow protection). Sanitized and
# fuzzing builds go without: the sanitizers replace the libc calls that
# fortifying would wrap.
set(release_configs "$<CONFIG:Release,RelWithDebInfo,MinSizeRel,None>")
if(NOT TOVIKBIT_SANITIZE AND NOT TOVIKBIT_FUZZ)
  target_compile_options(tovikbit_build_flags INTERFACE
    "$<${release_configs}:-fstack-protector-strong;-fstack-clash-protection;-fcf-protection>"
    "$<${release_configs}:-Wformat;-Werror=format-security>"
    # A compiler that defines its own level would otherwise warn of the redefinition.
    "$<${release_configs}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
# No path of the checkout or the build folder in what a release build makes
# (assertion texts, debug information), so that two checkouts build the same
# program. The build folder usually lies inside the checkout, so its map comes
# last: the compiler tries the last map first. No __DATE__ or __TIME__ either.
target_compile_options(tovikbit_build_flags INTERFACE
  "$<${release_configs}:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=;-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>"
  "$<${release_configs}:-Wdate-time>")

if(TOVIKBIT_SANITIZE)
  target_compile_options(tovikbit_build_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(tovikbit_build_flags INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# The fuzzing build (clang only): every target is instrumented for libFuzzer
# and built with AddressSanitizer and UndefinedBehaviorSanitizer, so that the
# fuzzer is led by the branches of the code under test as well as those of the
# fuzz target (the system's GLib is not; it is fuzzed upstream). Only the fuzz targets link libFuzzer and its main function:
# they link tovikbit_fuzzer too. The other programs of such a build carry the
# instrumentation and are of no other use; build the target fuzz_targets.
add_library(tovikbit_fuzzer INTERFACE)
if(TOVIKBIT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TOVIKBIT_FUZZ needs clang (CXX=clang++), not ${CMAKE_CXX_COMPILER_ID}")
  endif()
  target_compile_options(tovikbit_build_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_options(tovikbit_build_flags INTERFACE -fsanitize=address,undefined)
  target_link_options(tovikbit_fuzzer INTERFACE -fsanitize=fuzzer)
endif()

# A folder (DIRECTORY) or target (TARGET) with compiler or linker options of
# its own fails the configuring.
function(_tovikbit_check_no_own_flags scope name)
  foreach(property IN ITEMS COMPILE_OPTIONS LINK_OPTIONS)
    get_property(options ${scope} "${name}" PROPERTY ${property})
    if(options)
      message(FATAL_ERROR "${name} sets ${property} (${options}): flags belong in cmake/BuildFlags.cmake")
    endif()
  endforeach()
endfunction()

# Called once the whole tree is configured: makes configuring fail when a
# target that compiles sources of this project does not link the flags, or
# when a target or a folder sets compiler or linker flags of its own.
function(tovikbit_check_build_flags)
  tovikbit_project_folders(folders)
  foreach(folder IN LISTS folders)
    _tovikbit_check_no_own_flags(DIRECTORY "${folder}")
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      # Qt's generated resource objects are compiled from its own sources.
      if(type MATCHES "^(INTERFACE_LIBRARY|UTILITY)$" OR target MATCHES "_resources_[0-9]+$")
        continue()
      endif()
      get_target_property(links ${target} LINK_LIBRARIES)
      if(NOT "tovikbit_build_flags" IN_LIST links)
        message(FATAL_ERROR "${target} must link tovikbit_build_flags")
      endif()
      _tovikbit_check_no_own_flags(TARGET ${target})
    endforeach()
  endforeach()
endfunction()
