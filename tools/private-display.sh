# shellcheck shell=bash
# Sourced by the scripts that run the program on a display server of their
# own. It makes a temporary folder ($work) that holds the settings
# (XDG_CONFIG_HOME) and the runtime folder (XDG_RUNTIME_DIR), so nothing real
# is read or written, and removes it, with the server, when the script exits.
# start_private_display x11|wayland then starts a private Xvfb or a headless
# weston, waits until it accepts clients and exports DISPLAY or
# WAYLAND_DISPLAY for it. $me names the calling script in messages.

work=$(mktemp -d)
display_server=
stop_private_display() {
  if [ -n "$display_server" ]; then
    kill "$display_server" 2>/dev/null || true
    wait "$display_server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop_private_display EXIT
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
unset DISPLAY WAYLAND_DISPLAY

# Waits for what the server makes once it accepts clients.
await_display() { # test operator, file
  for _ in $(seq 200); do
    test "$1" "$2" && return 0
    kill -0 "$display_server" 2>/dev/null || break
    sleep 0.05
  done
  echo "$me: the display server did not start:" >&2
  cat "$work/server.log" >&2
  exit 1
}

start_private_display() { # x11|wayland
  case $1 in
  x11)
    # -displayfd picks a free display and writes its number once the server
    # accepts connections, so no fixed number clashes with another Xvfb.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>"$work/server.log" &
    display_server=$!
    await_display -s "$work/display"
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
    ;;
  wayland)
    weston --backend=headless-backend.so --no-config --idle-time=0 --socket=tovikbit \
      --width=1024 --height=768 >"$work/server.log" 2>&1 &
    display_server=$!
    await_display -S "$XDG_RUNTIME_DIR/tovikbit"
    export WAYLAND_DISPLAY=tovikbit
    ;;
  *)
    echo "$me: the session is x11 or wayland (got '$1')" >&2
    exit 2
    ;;
  esac
}
