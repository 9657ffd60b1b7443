#!/usr/bin/env bash
# pixmonger-convert --to ans over a folder of many small PNGs (24 x 30 pixels, made at
# run time in a temporary folder): 10, 1,000 and 100,000 files, with --jobs at its
# default (the processors) and --jobs 1, beside chafa on the same files as a shell
# loop and through xargs -P (the first two sizes). Files a second (wall clock) and CPU
# time a file (user and system, every process of the run). Then --jobs 1, 2, 4, 8 and
# the processors on 10,000 files, with the speed-up over one job.
# usage: bench/convert_batch.sh [--build DIR] [--sizes "10 1000 100000"] [--png FILE]
#                               [--sweep FILES]   (0: no sweep)
#   --png: the small PNG to copy (default: 8 lines of ANSI art made into one here).
#   Needs GNU time (apt-get install time), perl and, for its columns, chafa.
set -euo pipefail

build=build sizes="10 1000 100000" png= sweep=10000
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift ;;
    --sizes) sizes=$2; shift ;;
    --sweep) sweep=$2; shift ;;
    --png) png=$(cd "$(dirname "$2")" && pwd)/$(basename "$2"); shift ;;
    *) sed -n '2,11p' "$0"; exit 2 ;;
  esac
  shift
done

cd "$(dirname "$0")/.."
bin=$(cd "$build" && pwd)/pixmonger-convert
[ -x "$bin" ] || { echo "no $bin: build first"; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is missing (apt-get install time)"; exit 1; }
command -v perl >/dev/null || { echo "perl is missing"; exit 1; }
havechafa=$(command -v chafa >/dev/null && echo 1 || echo 0)
ulimit -s 65536 2>/dev/null || true   # room for 100,000 names on one command line
cores=$(nproc)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One small picture: 8 lines of ANSI art in the 16 colours, turned into a PNG.
if [ -n "$png" ]; then
  cp "$png" "$work/one.png"
else
  perl -e 'for $y (0..7) { for $x (0..23) { printf "\e[%d;%dm\xdf", 30 + ($x + $y) % 8,
           40 + ($x * 3 + $y) % 8 } print "\e[0m\r\n" }' > "$work/one.ans"
  "$bin" "$work/one.ans" "$work/one.png" --columns 24 >/dev/null 2>&1
fi

make_folder() {   # N -> a fresh folder $work/d with N copies named 1.png ... N.png
  rm -rf "$work/d" && mkdir "$work/d"
  perl -e 'local $/; open(I, "<", $ARGV[0]) or die; $b = <I>;
           for (1..$ARGV[1]) { open(O, ">", "$ARGV[2]/$_.png") or die; print O $b; close O }' \
    "$work/one.png" "$1" "$work/d"
}

# Runs a command in $work/d; prints "files/s  CPU µs a file".
measure() {
  local n=$1; shift
  (cd "$work/d" && /usr/bin/time -f '%e %U %S' -o "$work/time" "$@" >/dev/null 2>&1) || true
  tail -n 1 "$work/time" | awk -v n="$n" '{ w = $1 < 0.005 ? 0.005 : $1
    printf "%9.0f/s %9.0f µs", n / w, 1e6 * ($2 + $3) / n }'
}

chafa_one='chafa --format symbols --symbols vhalf --colors 16 --dither none --preprocess off'
chafa_one+=' --work 1 --threads 1 --stretch --size 24x8'
printf '%-8s %-24s %-24s %-24s %-24s\n' files "ours, --jobs $cores" "ours, --jobs 1" \
  "chafa, shell loop" "chafa, xargs -P $cores"
for n in $sizes; do
  make_folder "$n"
  ours=$(measure "$n" sh -c "exec '$bin' --to ans *.png")
  rm -f "$work"/d/*.ans
  one=$(measure "$n" sh -c "exec '$bin' --to ans --jobs 1 *.png")
  loop=- par=-
  if [ "$havechafa" = 1 ] && [ "$n" -le 1000 ]; then
    loop=$(measure "$n" sh -c "for f in *.png; do $chafa_one \"\$f\" > \"\$f.txt\"; done")
    par=$(measure "$n" sh -c "ls | grep '\.png\$' | xargs -P $cores -I{} sh -c '$chafa_one {} > {}.txt'")
  fi
  printf '%-8s %-24s %-24s %-24s %-24s\n' "$n" "$ours" "$one" "$loop" "$par"
done
echo "(wall-clock files a second, CPU time a file; ours writes an .ans beside each file)"

[ "$sweep" -gt 0 ] || exit 0
make_folder "$sweep"
echo
printf '%-8s %-24s %s\n' jobs "$sweep files" "speed-up"
first=
for j in $(printf '%s\n' 1 2 4 8 "$cores" | awk '!seen[$1]++ && $1 <= '"$cores"''); do
  rm -f "$work"/d/*.ans
  row=$(measure "$sweep" sh -c "exec '$bin' --to ans --jobs $j *.png")
  rate=$(echo "$row" | awk '{ print $1 + 0 }')
  [ -n "$first" ] || first=$rate
  printf '%-8s %-24s %5.1fx\n' "$j" "$row" "$(awk -v a="$rate" -v b="$first" 'BEGIN { print a / b }')"
done

