# shellcheck shell=bash disable=SC2154
# Shared by the scripts of this folder; sourced, with $me set to the script's name.

# Skips (exit 77) when a program is missing, naming its Debian package, except
# in CI, which installs every test tool and so fails instead.
need() { # program, Debian package
  command -v "$1" >/dev/null 2>&1 && return 0
  echo "$me: $1 is not installed (Debian package $2; tools/setup.sh test installs it)" >&2
  [ "${CI:-}" = true ] && exit 1
  exit 77
}

fail() {
  echo "$me: $*" >&2
  exit 1
}

# Makes the packages a CPack configuration of the build describes, into a
# folder; shows cpack's log only when it fails or when CMake warns in it (a
# configuration that does not parse cleanly, say).
make_packages() { # configuration file, folder
  cpack --config "$1" -B "$2" >"$2.log" 2>&1 || {
    cat "$2.log"
    fail "cpack failed"
  }
  if grep -qE '^CMake (Warning|Error)' "$2.log"; then
    cat "$2.log"
    fail "cpack's configuration has the warnings above"
  fi
}
