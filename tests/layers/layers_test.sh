#!/usr/bin/env bash
# Builds a copy of the fixture tree (four layers: base; low on base; high on low; side on base)
# with the project's cmake/layers.cmake, then breaks its layering one way at a time and expects
# the next build to fail for that reason, and to succeed again once the include is gone.
#   layers_test.sh SOURCE_DIR FIXTURE_DIR GENERATOR CXX_COMPILER
set -euo pipefail
source_dir=$1
fixture=$2
generator=$3
compiler=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
build=$work/build
cp -R "$fixture" "$tree"

fail() {
  echo "layers test: $*" >&2
  exit 1
}
configure() {
  cmake -S "$tree" -B "$build" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" \
    -DSIDECUT_SOURCE_DIR="$source_dir" "$@" >"$work/out" 2>&1
}
build() {
  cmake --build "$build" >"$work/out" 2>&1
}
builds() {
  build || fail "$1: the build fails: $(cat "$work/out")"
}
# expect_refusal WHAT PATTERN...: the build fails, and its output holds every PATTERN.
expect_refusal() {
  local what=$1
  shift
  if build; then
    fail "$what: the build succeeds"
  fi
  for pattern in "$@"; do
    grep -qF -- "$pattern" "$work/out" || fail "$what: no \"$pattern\" in: $(cat "$work/out")"
  done
  echo "refused: $what"
}

configure || fail "the fixture does not configure: $(cat "$work/out")"
builds "the fixture as it is"

# Each library sees its own folder and what it uses, and nothing else.
root=$build/layer_roots
[[ "$(ls "$root/high")" == "$(printf 'base\nhigh\nlow')" ]] || fail "high/ sees: $(ls "$root/high")"
[[ "$(ls "$root/side")" == "$(printf 'base\nside')" ]] || fail "side/ sees: $(ls "$root/side")"
[[ "$(ls "$root/base")" == "base" ]] || fail "base/ sees: $(ls "$root/base")"

low=$tree/low/low.cpp
high=$tree/high/high.cpp
cp "$low" "$work/low.cpp"
cp "$high" "$work/high.cpp"
restore() {
  cp "$work/low.cpp" "$low"
  cp "$work/high.cpp" "$high"
  rm -f "$tree/low/extra.h"
  builds "$1, taken back"
}

# Upward: low/ includes high/. The check names the file, the line and the rule.
printf '#include "high/high.h"\n' >>"$low"
expect_refusal "an upward include" 'low/low.cpp:4: includes "high/high.h"' \
  'high/ is not a layer low/ may use'
restore "the upward include"

# Sideways: high/ includes side/, which it does not use.
printf '#include "side/side.h"\n' >>"$high"
expect_refusal "a sideways include" 'high/high.cpp:4: includes "side/side.h"'
restore "the sideways include"

# Through a macro, which the check cannot read: the compiler finds no such header, because the
# only folders low/ sees are its own and base/.
printf '#define FORBIDDEN "high/high.h"\n#include FORBIDDEN\n' >>"$low"
expect_refusal "an include through a macro" 'low/low.cpp:' 'high/high.h'
if grep -qF 'break the layering' "$work/out" || ! grep -qE 'No such file|not found' "$work/out"; then
  fail "the compiler did not refuse the macro include: $(cat "$work/out")"
fi
restore "the include through a macro"

# Climbing out of the folder, which resolves beside the including file.
printf '#include "../high/high.h"\n' >>"$low"
expect_refusal "an include that climbs out of its folder" \
  'low/low.cpp:4: includes "../high/high.h": climbs out of the folder'
restore "the climbing include"

# In a new header that no source of its folder includes, so the compiler never reads it there.
printf '#pragma once\n\n#include "high/high.h"\n' >"$tree/low/extra.h"
expect_refusal "an include in a header no source includes" 'low/extra.h:3: includes "high/high.h"'
restore "the lone header"

# Two layers cannot use each other: a layer uses only those declared before it.
if configure -DFIXTURE_USES_A_LATER_LAYER=ON; then
  fail "two layers that use each other configure"
fi
grep -qF 'layer early/ uses late/, which is not a layer declared before it' "$work/out" ||
  fail "no word of the later layer in: $(cat "$work/out")"
echo "refused: two layers that use each other"
echo "layers test: every break of the layering fails the build"
