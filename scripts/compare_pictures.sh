#!/usr/bin/env bash
# Compares two folders of pictures (two screen walks, say) pixel for pixel with ImageMagick:
# prints each picture that differs with the number of differing pixels, one missing on either
# side, and a count; exits 1 when any differs.
#   scripts/compare_pictures.sh DIR_A DIR_B
set -euo pipefail
a=${1:?first folder}
b=${2:?second folder}
differing=0
same=0
while read -r name; do
  if [ ! -f "$b/$name" ]; then
    echo "only in $a: $name"
    differing=$((differing + 1))
    continue
  fi
  # compare prints the number of differing pixels on stderr, and fails for pictures of
  # different sizes.
  pixels=$(compare -metric AE "$a/$name" "$b/$name" null: 2>&1 || true)
  if [ "$pixels" = 0 ]; then
    same=$((same + 1))
  else
    echo "$name: $pixels"
    differing=$((differing + 1))
  fi
done < <(cd "$a" && find . -name '*.png' | sed 's|^\./||' | sort)
while read -r name; do
  [ -f "$a/$name" ] || { echo "only in $b: $name"; differing=$((differing + 1)); }
done < <(cd "$b" && find . -name '*.png' | sed 's|^\./||' | sort)
echo "$same pictures the same, $differing different"
[ "$differing" -eq 0 ]
