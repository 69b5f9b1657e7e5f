#!/usr/bin/env bash
# Runs a command on an X server of its own, without a window manager. The server picks a free
# display itself, so tests running side by side never take the same one.
set -eu
dir=$(mktemp -d)
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" 2>/dev/null &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$dir"' EXIT
read -r display <"$dir/display"
DISPLAY=":$display" "$@"
