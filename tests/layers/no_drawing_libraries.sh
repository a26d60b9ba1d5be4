#!/bin/sh
# Fails when a program given needs, as ldd lists what it loads, a drawing or display library
# (X11 and xcb, Cairo, fontconfig, FreeType), naming the program and each such library.
status=0
for program in "$@"; do
  if ! listed=$(ldd "$program"); then
    echo "$program: ldd cannot list what it loads" >&2
    status=1
    continue
  fi
  found=$(printf '%s\n' "$listed" | awk '{ print $1 }' | grep -E '^lib(X11|X11-xcb|xcb[a-z0-9-]*|cairo|fontconfig|freetype)\.so' || true)
  if [ -n "$found" ]; then
    echo "$program loads drawing or display libraries:" $found >&2
    status=1
  fi
done
exit $status
