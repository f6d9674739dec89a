#!/usr/bin/env bash
# Every source path that docs/ and README.md name exists: a path under one of
# the tree's top folders (src/, tests/, include/, ...), as written, or, where
# it holds a wildcard (*) or alternatives ({h,cpp}), at least one match. A
# path with a placeholder (<family>) stands for many and is not checked.
#
#   scripts/check-docs.sh        prints each missing path with where it is named;
#                                exits 1 when there is one
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
shopt -s nullglob

missing=0
while IFS=: read -r file line path; do
  path="${path%%[.,;:)]}"                       # the sentence's punctuation after it
  path="${path%/}"
  [[ "$path" == *"<"* ]] && continue            # a placeholder
  # shellcheck disable=SC2206  # the path's own braces and wildcards expand here
  matches=($(eval "echo $path" | tr ' ' '\n' | while read -r p; do compgen -G "$p" || true; done))
  if ((${#matches[@]} == 0)); then
    echo "$file:$line: $path does not exist" >&2
    missing=1
  fi
done < <(grep -noE '(^|[^A-Za-z0-9_./-])(src|tests|scripts|include|fortran|bench|examples|fuzz|docs|cmake)/[A-Za-z0-9_./<>*{},-]+' \
           docs/*.md README.md | sed -E 's/^([^:]+:[0-9]+:)[^a-z]?/\1/')
if ((missing)); then
  echo "check-docs: the files above name paths that do not exist" >&2
  exit 1
fi
echo "check-docs: every path named in docs/ and README.md exists"
