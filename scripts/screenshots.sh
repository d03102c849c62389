#!/usr/bin/env bash
# Takes the pictures of docs/ on a real desktop (Xvfb with the openbox window
# manager) from a fresh sample data folder: the main window after start-up
# with the disclaimer in front (docs/app_frame.png), then, once the disclaimer
# is closed, the chart window (docs/chart_window.png) with its key-info panel
# open, the cross-hair on and the turning-point lines among the sub-panes.
#   scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]
# BUILD_DIR defaults to build/release (scripts/build.sh release first), OUT_DIR
# to docs.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
out=${2:-docs}
app=$build/src/tovek
builder=$build/tools/tovek_sample_data
[ -x "$app" ] && [ -x "$builder" ] || { echo "screenshots: no $app or $builder" >&2; exit 2; }
scripts/install-deps.sh --screenshots >/dev/null

home=$(mktemp -d)
disp=:$((90 + RANDOM % 9))
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT

Xvfb "$disp" -screen 0 1600x1000x24 >/dev/null 2>&1 &
pids+=($!)
sleep 1
DISPLAY=$disp openbox >/dev/null 2>&1 &
pids+=($!)
HOME=$home "$builder" --if-missing >/dev/null
printf '"ON"\r\n' >"$home/tovek/anno.inf"
# The sub-panes' indicator list (Big5, one quoted name a line) with the
# turning-point lines third, as the user sets it in the indicator settings.
tec="$home/tovek/tec_1.inf"
{ head -n 2 "$tec"; printf '"%s"\r\n' "$(printf '轉折線' | iconv -f UTF-8 -t BIG5)"; tail -n +3 "$tec"; } >"$tec.new"
mv "$tec.new" "$tec"
HOME=$home DISPLAY=$disp "$app" >"$home/app.log" 2>&1 &
app_pid=$!
pids=("$app_pid" "${pids[@]}")

# The main window, then the disclaimer in front of it.
main=""
for _ in $(seq 40); do
    main=$(DISPLAY=$disp xdotool search --pid "$app_pid" --onlyvisible --name "Tovek" 2>/dev/null | head -1 || true)
    # The main window's title names its active document too: the disclaimer is the last match.
    anno=$(DISPLAY=$disp xdotool search --pid "$app_pid" --onlyvisible --name "免責聲明" 2>/dev/null | tail -1 || true)
    [ -n "$main" ] && [ -n "$anno" ] && break
    sleep 0.5
done
[ -n "$main" ] || { echo "screenshots: the main window did not open" >&2; cat "$home/app.log" >&2; exit 1; }
sleep 2
DISPLAY=$disp import -window root "$out/app_frame.png"

# Closing the disclaimer opens the chart window.
# Its close button "關閉視窗" sits in the window's bottom right corner.
if [ -n "$anno" ]; then
    eval "$(DISPLAY=$disp xdotool getwindowgeometry --shell "$anno")"
    DISPLAY=$disp xdotool mousemove $((X + WIDTH - 62)) $((Y + HEIGHT - 33)) click 1 >/dev/null 2>&1 || true
fi
sleep 6
# On the 1600 x 1000 desktop the chart window fills the main window: its tool
# buttons "!" (key-info panel) and "十" (cross-hair) sit right of the panes;
# the cross-hair then follows the mouse over the main pane.
x() { DISPLAY=$disp xdotool "$@" >/dev/null 2>&1 || true; }
x mousemove 1298 235 click 1
sleep 1
x mousemove 1272 114 click 1
sleep 1
x mousemove 700 300
sleep 0.5
x mousemove 760 330
sleep 1
DISPLAY=$disp import -window root "$out/chart_window.png"
echo "screenshots: $out/app_frame.png $out/chart_window.png"
