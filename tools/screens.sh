#!/usr/bin/env bash
# Renders the app's main screens through the headless host and the scripted examples, on
# the desktop screen (1280 x 720, examples/consented.json: the consent given) and a phone
# (examples/phone.json, 1080 x 1920), in the day and the night theme, into
# docs/screens/<screen>-<theme>-<what>.png, each shrunk by tools/glshrink (desktop by 2,
# phone by 3) to keep the repository light. Run it again when a layout changes; it builds
# what it needs first.
#
#   tools/screens.sh [OUT_DIR]      (default docs/screens)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screens}"
cmake -S . -B build -G Ninja -DGL_BENCHMARKS=OFF >/dev/null
cmake --build build -j3 --target globeledger glshrink >/dev/null
app=./build/globeledger
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# shot SCREEN THEME WHAT FRAMES SCRIPT [DATA]: one run from a copy of the theme's folder
# (or of DATA, a folder an earlier shot left), its screenshot shrunk into OUT_DIR.
shot() {
  local screen=$1 theme=$2 what=$3 frames=$4 script=$5 from=${6:-$work/$1-$2}
  local data="$work/$1-$2-$3" settings=(--settings examples/consented.json) factor=2
  if [ "$screen" = phone ]; then settings=(--settings examples/phone.json); factor=3; fi
  rm -rf "$data" && cp -r "$from" "$data"
  "$app" --headless --frames "$frames" --data "$data" "${settings[@]}" --input "examples/$script" \
    --screenshot "$work/shot.png" >/dev/null 2>&1
  ./build/glshrink "$work/shot.png" "$out/$screen-$theme-$what.png" "$factor"
  echo "$out/$screen-$theme-$what.png"
}

for theme in day night; do
  for screen in desktop phone; do
    base="$work/$screen-$theme"
    mkdir -p "$base"
    if [ "$theme" = night ]; then
      settings=(--settings examples/consented.json)
      [ "$screen" = phone ] && settings=(--settings examples/phone.json)
      "$app" --headless --frames 30 --data "$base" "${settings[@]}" --input "examples/night-$screen.txt" >/dev/null 2>&1
    fi
  done
  # The desktop: France's panel (marked, a note, a colour), the search, the visited list
  # over the panel's data, the clear-all confirmation.
  shot desktop "$theme" panel 195 panel-mark.txt
  shot desktop "$theme" search 140 search-desktop.txt
  shot desktop "$theme" overview 60 overview-desktop.txt "$work/desktop-$theme-panel"
  shot desktop "$theme" clear-all 50 clear-all.txt
  # The phone: the same screens.
  shot phone "$theme" panel 270 phone-panel.txt
  shot phone "$theme" search 150 search.txt
  shot phone "$theme" overview 40 overview.txt "$work/phone-$theme-panel"  # before its second tap
  shot phone "$theme" clear-all 60 clear-all-phone.txt
done
