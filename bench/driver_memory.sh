#!/usr/bin/env bash
# What the scripted driver holds in memory as its script grows: runs
# pixmonger-headless over scripts of 10^4 up to 10^7 keys, made at run time in a
# temporary folder, and reports its largest resident size (max RSS) and its time.
# Each size runs twice: a generated script with one token a key, and one token
# repeated (<Right*N>).
# usage: bench/driver_memory.sh [--build DIR] [--up-to EXPONENT]   (default 7)
#   Needs GNU time (apt-get install time).
set -euo pipefail

build=build upto=7
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift ;;
    --up-to) upto=$2; shift ;;
    *) sed -n '2,8p' "$0"; exit 2 ;;
  esac
  shift
done

cd "$(dirname "$0")/.."
bin=$(cd "$build" && pwd)/pixmonger-headless
[ -x "$bin" ] || { echo "no $bin: build first"; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is missing (apt-get install time)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/run"

# n to the start-up question, Esc ends the title, then keys moves that cancel out.
generated() {
  awk -v n="$1" 'BEGIN {
    printf "n<Esc>"
    for (i = 0; i < n; i++) printf (i % 2 ? "<Left>" : "<Right>") (i % 40 == 39 ? "\n" : "")
  }' > "$2"
}

measure() {   # script file -> "max RSS in MB, seconds"
  (cd "$work/run" && /usr/bin/time -f '%M %e' -o "$work/time" "$bin" --keys "$1" \
     --state "$work/state.json" >/dev/null 2>&1)
  awk '{printf "%7.1f MB %8.1f s", $1 / 1024, $2}' "$work/time"
}

printf '%-10s  %-25s  %-25s\n' keys "one token a key" "<Right*N>"
for e in $(seq 4 "$upto"); do
  n=$((10 ** e))
  generated "$n" "$work/keys.txt"
  printf 'n<Esc><Right*%d>' "$n" > "$work/repeated.txt"
  printf '%-10s  %-25s  %-25s\n' "10^$e" "$(measure "$work/keys.txt")" \
    "$(measure "$work/repeated.txt")"
  rm -f "$work/keys.txt"
done
