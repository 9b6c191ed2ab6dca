#!/usr/bin/env bash
# The balance charts of the demo game and of a game whose area 1 nobody wins in: the SVG
# pictures and the HTML page parse as XML, the warning is drawn, and headless Chromium
# renders the demo's SVG (the screenshot is kept, not compared).
#   charts_test.sh STORMHALLOW-BALANCE DEMO-FOLDER SCREENSHOT-FOLDER
set -euo pipefail
balance=$1
demo=$2
shots=$3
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

mkdir -p "$shots"
rm -f "$shots/demo.png"
setsid chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$work/profile" --window-size=960,880 --screenshot="$shots/demo.png" \
  "file://$work/demo.svg" >"$work/chromium.log" 2>&1 &
browser=$!
# A minute at most, then it is stopped.
for _ in $(seq 600); do
  kill -0 "$browser" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$browser" 2>/dev/null; then
  echo "chromium drew nothing within a minute:" >&2
  cat "$work/chromium.log" >&2
  exit 1
fi
status=0
wait "$browser" || status=$?
kill -KILL -- -"$browser" 2>/dev/null || true
browser=""
if [ "$status" -ne 0 ] || [ ! -s "$shots/demo.png" ]; then
  echo "chromium failed (status $status):" >&2
  cat "$work/chromium.log" >&2
  exit 1
fi
echo "screenshot: $shots/demo.png"
