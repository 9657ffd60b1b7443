#!/usr/bin/env bash
# What the window front end costs while it waits for a key: starts pixmonger on a
# virtual X display in each idle state named, and reports its CPU and the X server's
# beside a bare SDL window that changes one small rectangle 30 times a second.
# usage: bench/idle_cpu.sh [--build DIR] [--seconds N] [STATE...]
#   A STATE is a cursor (box, target, pencil) with any of +fool (the dancing figure,
#   D) and +status (the status bar and its clock), or one of selector (the Selector's
#   flashing box, S), zoom (the zoom's flashing cell, Z), help (the help viewer, H
#   and a topic), title (the title's turning letter), bare (the bare window), bare60
#   (the bare window at 60 frames a second, the title's rate).
#   Without states: every one of them. Needs Xvfb and xdotool.
set -euo pipefail

build=build seconds=30 states=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift ;;
    --seconds) seconds=$2; shift ;;
    -*) sed -n '5,11p' "$0"; exit 2 ;;
    *) states+=("$1") ;;
  esac
  shift
done
[ ${#states[@]} -gt 0 ] || states=(box target pencil selector box+fool box+status
                                   box+fool+status pencil+fool+status title help zoom bare bare60)

cd "$(dirname "$0")/.."
bin=$(cd "$build" && pwd)/pixmonger
bare=$(cd "$build" && pwd)/bare_window
[ -x "$bin" ] && [ -x "$bare" ] || { echo "no $bin or $bare: build first"; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb)"; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool is missing (apt-get install xdotool)"; exit 1; }

work=$(mktemp -d)
xvfb_pid= app_pid=
stop() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  app_pid= xvfb_pid=
}
trap 'stop; rm -rf "$work"' EXIT

start_display() {
  local n
  for n in $(seq 90 119); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
      export DISPLAY=:$n
      return 0
    fi
  done
  echo "no free X display number"; exit 1
}

# Starts the program of a state and brings it to its idle place.
start_state() {
  local state=$1 style=1 status=0
  case "+$state+" in *+target+*) style=2 ;; *+pencil+*) style=3 ;; esac
  case "+$state+" in *+status+*) status=1 ;; esac
  if [ "$state" = bare ] || [ "$state" = bare60 ]; then
    "$bare" "$([ "$state" = bare ] && echo 30 || echo 60)" >/dev/null 2>&1 &
    app_pid=$!
    sleep 2
    return
  fi
  printf 'SCREENCOLOR=15\r\nCURSORSTYLE=%s\r\nDRAWINGCOLOR=0\r\nSTATUSBAR=%s\r\n' \
    "$style" "$status" > "$work/PXM3.CFG"
  (cd "$work" && exec "$bin" >/dev/null 2>&1) &
  app_pid=$!
  sleep 2
  [ "$state" = title ] && return
  xdotool key Escape                          # ends the title
  sleep 1
  case "+$state+" in *+fool+*) xdotool key d; sleep 3 ;; esac
  case "$state" in
    selector) xdotool key s; sleep 1 ;;
    zoom) xdotool key z; sleep 1; xdotool key Return; sleep 1 ;;
    help) xdotool key h; sleep 1; xdotool key r; sleep 1 ;;
  esac
}

# CPU time of a process in ns, all its threads, from the scheduler's own count.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ t += $1 } END { printf "%d", t }'; }

printf '%-20s %8s %8s %8s %8s\n' state program "X server" together "max RSS"
for state in "${states[@]}"; do
  start_display
  start_state "$state"
  kill -0 "$app_pid" 2>/dev/null || { echo "$state: the program ended early"; exit 1; }
  app0=$(cpu_ns "$app_pid") x0=$(cpu_ns "$xvfb_pid")
  sleep "$seconds"
  app1=$(cpu_ns "$app_pid") x1=$(cpu_ns "$xvfb_pid")
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$app_pid/status")
  awk -v s="$state" -v a=$((app1 - app0)) -v x=$((x1 - x0)) -v t="$seconds" \
      -v hwm="$hwm" 'BEGIN {
    printf "%-20s %7.3f%% %7.3f%% %7.3f%% %5.1f MB\n", s, 100 * a / 1e9 / t,
           100 * x / 1e9 / t, 100 * (a + x) / 1e9 / t, hwm / 1024 }'
  stop
done
echo "(% of a core over $seconds s each)"
