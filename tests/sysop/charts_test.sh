#!/usr/bin/env bash
# The balance charts of the demo game and of a game whose area 1 nobody wins in: the SVG
# pictures and the HTML page parse as XML, the warning is drawn, headless Chromium renders
# the demo's SVG (the screenshot is kept, not compared), and the page on a phone of 390
# pixels keeps its labels readable.
#   charts_test.sh STORMHALLOW-BALANCE DEMO-FOLDER SCREENSHOT-FOLDER
set -euo pipefail
balance=$1
demo=$2
shots=$3
probe=$(dirname "$0")/../e2e/page_probe.js
work=$(mktemp -d /tmp/stormhallow-charts-XXXXXX)
browser=""
finish() {
  # The browser leads a group of its own: its helper processes go with it.
  if [ -n "$browser" ]; then
    kill -KILL -- -"$browser" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT

# Headless Chromium with ARGS in a new profile, its output in OUTPUT; a minute at most,
# then it is stopped with its whole group.
browse() {
  local output=$1
  shift
  local profile
  profile=$(mktemp -d "$work/profile-XXXXXX")
  setsid chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$profile" "$@" >"$output" 2>"$work/chromium.log" &
  browser=$!
  for _ in $(seq 600); do
    kill -0 "$browser" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$browser" 2>/dev/null; then
    echo "chromium drew nothing within a minute:" >&2
    cat "$work/chromium.log" >&2
    exit 1
  fi
  local status=0
  wait "$browser" || status=$?
  kill -KILL -- -"$browser" 2>/dev/null || true
  browser=""
  if [ "$status" -ne 0 ]; then
    echo "chromium failed (status $status):" >&2
    cat "$work/chromium.log" >&2
    exit 1
  fi
}

cp -r "$demo" "$work/demo"
cp -r "$demo" "$work/broken"
printf '1\nStone Colossus\n5000 50 50 1.0 10 12 10 50 6\n' > "$work/broken/data/junkm1.hlw"
"$balance" "$work/demo" --careers 1 --svg "$work/demo.svg" --html "$work/demo.html" >/dev/null
"$balance" "$work/broken" --careers 1 --svg "$work/broken.svg" >/dev/null

xmllint --noout "$work/demo.svg" "$work/broken.svg" "$work/demo.html"
grep -q '>Warning: area 1: no hero wins a fight there, at any level band<' "$work/broken.svg"
if grep -q 'Warning' "$work/demo.svg"; then
  echo "the demo's chart warns of something" >&2
  exit 1
fi
# Every output tells what was played, and when.
grep -q ">Game folder $work/demo<" "$work/demo.svg"
grep -q ">Game folder $work/demo, careers 1, seed [0-9]*, made <time datetime=" "$work/demo.html"
grep -q ">careers 1, seed [0-9]*, made [0-9]* [A-Z][a-z]* [0-9]*, [0-9:]* (UTC" "$work/demo.svg"

mkdir -p "$shots"
rm -f "$shots/demo.png"
browse /dev/null --window-size=960,930 --screenshot="$shots/demo.png" "file://$work/demo.svg"
if [ ! -s "$shots/demo.png" ]; then
  echo "chromium drew no screenshot" >&2
  exit 1
fi
echo "screenshot: $shots/demo.png"

# The page on a phone, in a frame 390 pixels wide (a browser window is never narrower than
# 500): the page itself never scrolls sideways (the charts and tables scroll in their own
# boxes), every label is 10 pixels high or more, and every text of the page reads.
{
  sed -e 's|</body>||' -e 's|</html>||' "$work/demo.html"
  printf '<script>\n'
  cat "$probe"
  printf '</script>\n</body>\n</html>\n'
} > "$work/probed.html"
{
  printf '<!DOCTYPE html>\n<html><body style="margin:0"><iframe id="phone" '
  printf 'style="border:0;width:390px;height:844px" srcdoc="'
  sed -e 's/&/\&amp;/g' -e 's/"/\&quot;/g' "$work/probed.html"
  printf '"></iframe></body></html>\n'
} > "$work/phone.html"
browse "$work/phone.dom" --dump-dom --hide-scrollbars --window-size=1400,900 \
  "file://$work/phone.html"
summary=$(sed -n 's|.*<pre id="probe-phone">\(width=[^<]*\)|\1|p' "$work/phone.dom")
if [[ ! "$summary" =~ ^width=390\ scroll=390\ texts=[0-9]+\ wide=[0-9]+\ low=0\ smallest=([0-9]+) ]] ||
  [ "${BASH_REMATCH[1]}" -lt 10 ]; then
  echo "the page on a phone: ${summary:-no measures}" >&2
  sed -n '/<pre id="probe-phone">/,/<\/pre>/p' "$work/phone.dom" >&2
  exit 1
fi
echo "on a phone: $summary"
