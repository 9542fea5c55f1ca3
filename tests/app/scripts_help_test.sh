#!/usr/bin/env bash
# Every script of scripts/ and .ci/ (and the cluster's submit command) answers --help with its description and
# exit code 0, and does none of its work: the tools they would run (cmake,
# apt-get, ctest, ...) are stand-ins here that leave a mark when called.
# usage: scripts_help_test.sh SOURCE_DIR
set -euo pipefail
src=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/ba-scripts-help.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for tool in cmake ctest cpack ninja apt-get sudo xvfb-run emcmake emcc sox debootstrap dpkg-query clang++ chromium; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/called"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done
failed=0
# scripts/cluster holds job files for a scheduler; its one command is checked.
for script in "$src"/scripts/* "$src"/scripts/cluster/submit-slurm "$src"/.ci/run; do
  [ -f "$script" ] || continue
  name=${script#"$src"/}
  rm -f "$work/called"
  if ! out=$(PATH="$work/bin:$PATH" "$script" --help 2>&1); then
    echo "FAIL: $name --help exits non-zero: $out $(cat "$work/called" 2>/dev/null)"; failed=1; continue
  fi
  if [ "$(printf '%s\n' "$out" | wc -l)" -lt 2 ]; then echo "FAIL: $name --help says too little: $out"; failed=1; fi
  if printf '%s\n' "$out" | grep -q 'set -euo\|^#!'; then echo "FAIL: $name --help shows its code: $out"; failed=1; fi
  if [ -s "$work/called" ]; then echo "FAIL: $name --help did work: $(cat "$work/called")"; failed=1; fi
done
[ "$failed" -eq 0 ] && echo "scripts: every --help answers without doing the work"
exit "$failed"
