#!/bin/sh
# Runs a program that must fail: passes when it ends with a failure and its output holds each
# text given (fixed strings), else prints what it gave.
# Usage: fails_saying.sh PROGRAM TEXT...
program=$1
shift
output=$("$program" 2>&1)
status=$?
if [ $status -eq 0 ]; then
  printf '%s\n' "$output"
  echo "$program ended without a failure" >&2
  exit 1
fi
for text in "$@"; do
  if ! printf '%s\n' "$output" | grep -qF -- "$text"; then
    printf '%s\n' "$output"
    echo "$program did not say: $text" >&2
    exit 1
  fi
done
exit 0
