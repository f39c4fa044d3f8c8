#!/usr/bin/env bash
# The folder graph of docs/architecture.md ("The game's folders") is the one cmake/game.cmake
# declares: each folder's row names the folders it uses and every folder it sees (itself and,
# through what it uses, all below it), and no layer is missing from the table.
#   documented_graph_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
declared=$source_dir/cmake/game.cmake
document=$source_dir/docs/architecture.md

fail() {
  echo "documented graph test: $*" >&2
  exit 1
}
# The words of a list such as "session, ads" or "none (`platform/` only)", sorted, one a line.
words() {
  tr ',' '\n' <<<"$1" | sed 's/^ *//; s/ *$//; /^none/d; /^$/d' | sort
}

declare -A uses sees
layers=()
while read -r folder rest; do
  list=""
  [[ $rest == USES* ]] && list=$(sed 's/^USES //; s/ LINKS.*//' <<<"$rest")
  uses[$folder]=$(tr ' ' '\n' <<<"$list" | sed '/^$/d' | sort)
  seen=$folder
  for used in $list; do
    seen+=$'\n'${sees[$used]}
  done
  sees[$folder]=$(sort -u <<<"$seen")
  layers+=("$folder")
done < <(sed -n 's/^sidecut_layer(\([a-z_]*\) *\(.*\))$/\1 \2/p' "$declared")
((${#layers[@]} > 0)) || fail "no sidecut_layer lines in $declared"

rows=$(sed -n '/^### The game.s folders, as the build enforces them/,/^#/p' "$document" |
  grep -E '^\| `[a-z_]+/` \|' || true)
for folder in "${layers[@]}"; do
  row=$(grep -F "| \`$folder/\` |" <<<"$rows") || fail "no row for $folder/"
  documented_uses=$(cut -d'|' -f3 <<<"$row")
  documented_sees=$(cut -d'|' -f4 <<<"$row")
  [[ "$(words "$documented_uses")" == "${uses[$folder]}" ]] ||
    fail "$folder/ uses $(echo ${uses[$folder]}) in the build, the document says:$documented_uses"
  [[ "$(words "$documented_sees")" == "${sees[$folder]}" ]] ||
    fail "$folder/ sees $(echo ${sees[$folder]}) in the build, the document says:$documented_sees"
done
[[ $(wc -l <<<"$rows") -eq ${#layers[@]} ]] || fail "the table has rows for folders that are no layer"
echo "documented graph test: the table is the declared graph of ${#layers[@]} layers"
