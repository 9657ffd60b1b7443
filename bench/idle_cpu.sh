#!/usr/bin/env bash
# What the window front end costs while it waits for a key: starts pixmonger on a
# virtual X display, leaves it in the drawing loop and reports its CPU time and memory.
# usage: bench/idle_cpu.sh [--build DIR] [--seconds N] [--style 1|2|3] [--fool] [--status]
#                          [--select]
#   --style sets CURSORSTYLE (1 box, 2 target, 3 pencil), --fool starts the dancing
#   figure (D), --status turns the status bar on, --select waits in the Selector with
#   its flashing box (S). Needs Xvfb; xdotool skips the title and presses D and S
#   (without it the script waits for the title to end and --fool and --select are off).
set -euo pipefail

build=build seconds=60 style=1 fool=0 status=0 select=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift ;;
    --seconds) seconds=$2; shift ;;
    --style) style=$2; shift ;;
    --fool) fool=1 ;;
    --status) status=1 ;;
    --select) select=1 ;;
    *) sed -n '4,9p' "$0"; exit 2 ;;
  esac
  shift
done

cd "$(dirname "$0")/.."
bin=$(cd "$build" && pwd)/pixmonger
[ -x "$bin" ] || { echo "no $bin: build first"; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb)"; exit 1; }

work=$(mktemp -d)
xvfb_pid= app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=
for n in $(seq 90 119); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=:$n; break; fi
done
[ -n "$display" ] || { echo "no free X display number"; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display

statusbar=$([ "$status" = 1 ] && echo 1 || echo 0)
printf 'SCREENCOLOR=15\r\nCURSORSTYLE=%s\r\nDRAWINGCOLOR=0\r\nSTATUSBAR=%s\r\n' \
  "$style" "$statusbar" > "$work/PXM3.CFG"
(cd "$work" && exec "$bin" >/dev/null 2>&1) &
app_pid=$!

if command -v xdotool >/dev/null; then
  sleep 2
  xdotool key Escape                        # ends the title
  sleep 1
  [ "$fool" = 1 ] && xdotool key d && sleep 3
  [ "$select" = 1 ] && xdotool key s && sleep 1
else
  sleep 20                                  # the title ends by itself
fi
kill -0 "$app_pid" 2>/dev/null || { echo "pixmonger ended early"; exit 1; }

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
app0=$(ticks "$app_pid") x0=$(ticks "$xvfb_pid")
sleep "$seconds"
app1=$(ticks "$app_pid") x1=$(ticks "$xvfb_pid")
rss=$(awk '/VmRSS/ {print $2}' "/proc/$app_pid/status")
hwm=$(awk '/VmHWM/ {print $2}' "/proc/$app_pid/status")

awk -v a=$((app1 - app0)) -v x=$((x1 - x0)) -v hz="$hz" -v s="$seconds" \
    -v rss="$rss" -v hwm="$hwm" -v style="$style" -v fool="$fool" -v status="$status" \
    -v select="$select" 'BEGIN {
  printf "pixmonger idle %s (cursor style %d%s%s), %d s:\n",
         select ? "in the Selector, its box flashing" : "in the drawing loop", style,
         fool ? ", fool dancing" : "", status ? ", status bar" : "", s
  printf "  CPU %.2f s (%.2f%% of a core, %.2f s per idle minute)\n",
         a / hz, 100 * a / hz / s, 60 * a / hz / s
  printf "  X server CPU %.2f s\n", x / hz
  printf "  memory %.1f MB resident, %.1f MB at most\n", rss / 1024, hwm / 1024
}'
