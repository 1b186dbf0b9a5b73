#!/usr/bin/env bash
# Checks what the compiler does not: every file in the project's format, each
# library's headers only in the folder that wraps it, and the program's
# folders including each other one way only (HACKING.md has the map).
# Exits non-zero on the first kind of fault found; prints every instance.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0

sources=$(git ls-files '*.cpp' '*.h')

echo "== Format (.clang-format)"
unformatted=$(for f in $sources; do clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"; done)
if [ -n "$unformatted" ]; then
  echo "Not formatted (run clang-format -i):"; echo "$unformatted"; status=1
fi

echo "== Library headers stay in their backends"
# pattern of the include | folders allowed to use it
rules=(
  '<Q[A-Za-z]*>|platform/qt/ tests/ fuzz/'
  '<SDL|platform/sdl/ tests/ bench/'
  '<fluidsynth|platform/fluidsynth/'
  '<curl/|platform/curl/'
  '<png\.h>|tools/'
  '<httplib\.h>|server/ tests/ bench/ fuzz/'
  '<sqlite3\.h>|server/ tests/server/'
  '<libpq-fe\.h>|server/ tests/server/'
  '<sodium|server/ tests/server/'
)
for rule in "${rules[@]}"; do
  pattern=${rule%%|*}; allowed=${rule#*|}
  for f in $(grep -l -E "#include *$pattern" $sources 2>/dev/null); do
    ok=0
    for prefix in $allowed; do [[ $f == $prefix* ]] && ok=1; done
    if [ $ok = 0 ]; then echo "$f includes $pattern outside $allowed"; status=1; fi
  done
done

echo "== Folders include each other one way"
# folder: the folders it may include (besides itself)
declare -A may=(
  [platform]=""
  [resources]="platform"
  [gfx]="platform resources"
  [audio]="platform resources"
  [text]="gfx platform resources"
  [online]="text gfx platform resources"
  [app]="online text audio gfx platform resources"
  [game]="app online text audio gfx platform resources"
  [app/main]="game app online text audio gfx platform resources"
)
folder_of() {
  case $1 in
  app/main/*) echo app/main ;;
  *) echo "${1%%/*}" ;;
  esac
}
edges=$(mktemp)
for f in $(printf '%s\n' $sources | grep -E '^(app|game|gfx|audio|text|online|platform|resources)/'); do
  from=$(folder_of "$f")
  for target in $(grep -ho '#include "[a-z_/]*[a-z_]*\.h"' "$f" | sed 's/#include "//;s/"//'); do
    to=$(folder_of "$target")
    [ "$to" = "$from" ] && continue
    [ -z "${may[$to]+x}" ] && continue
    echo "$from $to" >>"$edges"
    if [[ " ${may[$from]} " != *" $to "* ]]; then
      echo "$f: $from may not include $target"; status=1
    fi
  done
done
if ! sort -u "$edges" | tsort >/dev/null 2>&1; then
  echo "The folders' include graph has a cycle:"; sort -u "$edges" | tsort 2>&1 >/dev/null; status=1
fi
rm -f "$edges"

[ $status = 0 ] && echo "Tree checks passed"
exit $status
