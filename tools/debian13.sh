#!/usr/bin/env bash
# A Debian 13 (trixie) system to build and test in, on a Debian 12 machine (or
# a Debian 13 one): a root made from Debian's packages with only what apt and
# bash need, so that the project's own set-up installs everything else in it.
#
# Usage: tools/debian13.sh make ROOT          makes a fresh root in ROOT
#        tools/debian13.sh run ROOT CMD...    runs CMD in ROOT, in this checkout
#        tools/debian13.sh remove ROOT        removes ROOT
#
# make takes the archive from this machine's own apt sources (their Debian
# release's name changed to trixie) and replaces what ROOT held. run mounts
# proc, sys, dev and this checkout (at the same path, with its git folder when
# that lies outside it) only inside a private mount
# namespace and a PID namespace of its own: when CMD ends, every process it
# left ends too, and nothing stays mounted. remove, and make before it
# replaces a root, refuse while anything is mounted at or below ROOT, and
# remove only an empty folder or one that holds a Debian system.
# Only CI, WERROR, CMAKE_ARGS, RANDOM_STEPS and BUILD_DIR (build/debian13 when
# not set, apart from the host's builds) pass into the root from the
# environment. Needs root, or sudo.
set -euo pipefail

release=trixie
checkout=$(cd "$(dirname "$0")/.." && pwd -P)
me=debian13

usage() {
  echo "usage: tools/debian13.sh make ROOT | run ROOT CMD... | remove ROOT" >&2
  exit 2
}
[ $# -ge 2 ] || usage
command=$1 root=$2
shift 2
case $command in
make | remove) [ $# -eq 0 ] || usage ;;
run) [ $# -gt 0 ] || usage ;;
*) usage ;;
esac

if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || {
    echo "$me: needs root, or sudo" >&2
    exit 1
  }
  exec sudo --preserve-env=CI,WERROR,CMAKE_ARGS,RANDOM_STEPS,BUILD_DIR,TERM -- "$0" "$command" "$root" "$@"
fi

mkdir -p "$(dirname "$root")"
root=$(realpath -m "$root")
if [ "$root" = / ]; then
  echo "$me: the root cannot be /" >&2
  exit 1
fi

# Fails when anything is mounted at or below the root, in this mount
# namespace: removing files there would remove them from what is mounted.
nothing_mounted_below() {
  local below
  # The mount point is the fifth field; blanks in it are written as \040.
  below=$(awk -v root="$root" '{
      point = $5
      gsub(/\\040/, " ", point)
      if (point == root || index(point, root "/") == 1) print point
    }' /proc/self/mountinfo)
  if [ -n "$below" ]; then
    echo "$me: refusing to remove $root: mounted below it:" >&2
    echo "$below" >&2
    return 1
  fi
}

# Removes the root. Only an empty folder or a Debian root goes, never a
# folder given by mistake.
remove_root() {
  [ -e "$root" ] || return 0
  if [ -n "$(ls -A "$root")" ] && ! { [ -d "$root/var/lib/dpkg" ] && [ -f "$root/etc/debian_version" ]; }; then
    echo "$me: refusing to remove $root: it holds no Debian system" >&2
    return 1
  fi
  nothing_mounted_below
  rm -rf --one-file-system "$root"
}

# The host's Debian archive as one-line apt sources for the release: each
# "deb" source whose suite is the host's release (or one of its -updates or
# -security suites), with the main component and the release's name changed.
archive_sources() {
  local host
  # shellcheck source=/dev/null
  host=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$host" ] || {
    echo "$me: /etc/os-release names no release" >&2
    return 1
  }
  local files=()
  [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
  for file in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && files+=("$file")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk -v host="$host" -v release="$release" '
    function emit(uri, suite) {
      if (suite != host && index(suite, host "-") != 1) return
      suite = release substr(suite, length(host) + 1)
      if (!seen[uri " " suite]++) print "deb " uri " " suite " main"
    }
    function flush(   n, m, uris, suites, u, s) {
      if (types ~ /(^| )deb( |$)/ && enabled != "no" && components ~ /(^| )main( |$)/) {
        n = split(uri, uris, " ")
        m = split(suite, suites, " ")
        for (u = 1; u <= n; u++) for (s = 1; s <= m; s++) emit(uris[u], suites[s])
      }
      types = uri = suite = components = enabled = ""
    }
    FNR == 1 { flush() }
    FILENAME ~ /\.sources$/ {
      if ($0 ~ /^[ \t]*$/) { flush(); next }
      if ($0 ~ /^#/) next
      field = tolower($1)
      sub(/^[^:]*:[ \t]*/, "")
      if (field == "types:") types = $0
      else if (field == "uris:") uri = $0
      else if (field == "suites:") suite = $0
      else if (field == "components:") components = $0
      else if (field == "enabled:") enabled = tolower($0)
      next
    }
    /^deb[ \t]/ {
      sub(/^deb[ \t]+/, "")
      # Options in brackets, if any.
      if ($0 ~ /^\[/) sub(/^\[[^]]*\][ \t]+/, "")
      if (index(" " $0 " ", " main ")) emit($1, $2)
    }
    END { flush() }
  ' "${files[@]}"
}

make_root() {
  "$checkout/tools/setup.sh" mmdebstrap
  local sources=() line
  while IFS= read -r line; do
    sources+=("$line")
  done < <(archive_sources)
  if [ ${#sources[@]} -eq 0 ]; then
    echo "$me: this machine's apt sources name no Debian archive to take $release from" >&2
    return 1
  fi
  remove_root
  local extra=()
  # apt needs the certificates to reach an archive over https.
  [[ " ${sources[*]}" == *" https://"* ]] && extra+=(--include=ca-certificates)
  echo "$me: making $root from: ${sources[*]}"
  # The apt variant: the essential packages (bash among them) and apt.
  mmdebstrap --variant=apt --mode=root --format=directory "${extra[@]}" "$release" "$root" "${sources[@]}"
  # Packages installed in the root start no services: nothing runs there but
  # the command given.
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod 755 "$root/usr/sbin/policy-rc.d"
}

run_in_root() {
  if [ ! -x "$root/bin/bash" ] || [ ! -x "$root/usr/bin/apt-get" ]; then
    echo "$me: $root is no root made by 'tools/debian13.sh make'" >&2
    return 1
  fi
  # A worktree keeps its git folder elsewhere; git inside needs it too.
  local gitdir=
  if command -v git >/dev/null 2>&1; then
    gitdir=$(git -C "$checkout" rev-parse --path-format=absolute --git-common-dir 2>/dev/null || true)
    case $gitdir in "$checkout" | "$checkout"/*) gitdir= ;; esac
  fi
  local env=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8
    "TERM=${TERM:-dumb}")
  local name
  for name in CI WERROR CMAKE_ARGS RANDOM_STEPS; do
    [ -n "${!name+set}" ] && env+=("$name=${!name}")
  done
  # Debian 13's builds never mix with the host's in the checkout's build/.
  env+=("BUILD_DIR=${BUILD_DIR:-build/debian13}")
  # Everything in the root runs as its root user, and git refuses a checkout
  # that another user owns unless told it is safe.
  env+=(GIT_CONFIG_COUNT=1 GIT_CONFIG_KEY_0=safe.directory "GIT_CONFIG_VALUE_0=$checkout")
  # The first process of the new PID namespace sets up the mounts and waits
  # for the command; when it ends, the kernel ends whatever the command left
  # running (a D-Bus daemon, a display server), and the namespace's mounts go
  # with its last process.
  # shellcheck disable=SC2016
  unshare --mount --propagation private --pid --fork --kill-child bash -c '
    set -euo pipefail
    root=$1 checkout=$2 gitdir=$3 envcount=$4
    shift 4
    env=("${@:1:envcount}")
    shift "$envcount"
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    # /tmp stays the root'"'"'s own, on disk: the tests make files immutable
    # there (chattr +i), which a tmpfs may not support.
    dirs=("$checkout")
    [ -z "$gitdir" ] || dirs+=("$gitdir")
    for dir in "${dirs[@]}"; do
      mkdir -p "$root$dir"
      mount --bind "$dir" "$root$dir"
    done
    cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
    status=0
    chroot "$root" /usr/bin/env -i "${env[@]}" /bin/bash -c "cd \"\$0\" && exec \"\$@\"" "$checkout" "$@" ||
      status=$?
    exit "$status"
  ' _ "$root" "$checkout" "$gitdir" "${#env[@]}" "${env[@]}" "$@"
}

case $command in
make) make_root ;;
run) run_in_root "$@" ;;
remove) remove_root ;;
esac
