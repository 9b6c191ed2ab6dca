#!/bin/sh
# layers_test.sh SOURCE_DIR SCRATCH PROGRAM...: the game's includes keep the layer order,
# the check names an include that breaks it, and only the programs that publish the game
# link the bulletins' writer. Each PROGRAM is NAME=yes or NAME=no (NAME a file's path).
set -u
source_dir=$1 scratch=$2
shift 2
status=0

if ! out=$(cmake -DSOURCE_DIR="$source_dir" -P "$source_dir/cmake/layercheck.cmake" 2>&1); then
  echo "the game's own includes break the layer order:"
  echo "$out"
  status=1
fi

# A store header that includes the program's flow, in an otherwise empty tree.
rm -rf "$scratch" && mkdir -p "$scratch/store" "$scratch/flow" "$scratch/tests"
printf '#pragma once\n#include "kit/text.h"\n#include "flow/visit.h"\n' >"$scratch/store/up.h"
printf '#include "store/up.h"\n' >"$scratch/tests/any_test.cpp"
if out=$(cmake -DSOURCE_DIR="$scratch" -P "$source_dir/cmake/layercheck.cmake" 2>&1); then
  echo "an upward include passed the layer check"
  status=1
elif ! printf '%s' "$out" | grep -q 'store/up.h:3: #include "flow/visit.h" points up'; then
  echo "the layer check does not name the file and line of an upward include:"
  echo "$out"
  status=1
fi

for program in "$@"; do
  file=${program%=*} expected=${program##*=}
  if nm -C "$file" | grep -q ' PUBLISHSAVES()'; then linked=yes; else linked=no; fi
  if [ "$linked" != "$expected" ]; then
    echo "$(basename "$file") links the bulletins' writer: $linked, expected $expected"
    status=1
  fi
done
exit $status
