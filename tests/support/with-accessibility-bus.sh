#!/usr/bin/env bash
# Runs a command on an X server of its own with an accessibility bus, as a desktop has one while a
# screen reader or an on-screen keyboard runs: Qt's bridge finds the bus through the session bus
# and turns accessibility on, so every widget tells its changes. No reader is on the bus.
set -eu
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "$0: $launcher is missing: install at-spi2-core (scripts/install-deps.sh)" >&2; exit 1; }
dir=$(mktemp -d)
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$dir/display" 2>/dev/null &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$dir"' EXIT
read -r display <"$dir/display"
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export PELODP_ACCESSIBILITY_BUS=1 PELODP_BUS_LAUNCHER=$launcher
# The launcher serves the accessibility bus and names it on the session bus; both end with the
# session.
dbus-run-session -- bash -c '"$PELODP_BUS_LAUNCHER" --launch-immediately --a11y=1 2>/dev/null &
    launcher=$!
    for i in $(seq 100); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
        sleep 0.1
    done
    status=0
    "$@" || status=$?
    kill $launcher 2>/dev/null
    exit $status' run "$@"
