#!/usr/bin/env bash
# `cmake --install` into a scratch prefix: the installed program starts from
# anywhere, finds its assets under PREFIX/share/buffarena (not the source
# tree's), and brings its manual page, completion, desktop entry and icon.
# usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/ba-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/buffarena share/buffarena/assets/arena.json share/man/man1/buffarena.1 \
         share/bash-completion/completions/buffarena share/zsh/vendor-completions/_buffarena \
         share/applications/buffarena.desktop share/icons/hicolor/256x256/apps/buffarena.png; do
  [ -s "$prefix/$f" ] || fail "the install has no $f"
done
grep -q '^Exec=buffarena$' "$prefix/share/applications/buffarena.desktop" || fail "the desktop entry does not start buffarena"
head -c 8 "$prefix/share/icons/hicolor/256x256/apps/buffarena.png" | od -An -c | grep -q 'P   N   G' || fail "the icon is no PNG"

cd "$prefix"  # far from the source tree
# Read whole before it is searched: grep -q stops at the first line, and the
# program's later lines would then meet a closed pipe.
version=$(env -u BUFFARENA_ASSETS_DIR HOME="$prefix" "$prefix/bin/buffarena" --version) || fail "--version"
grep -q '^buffarena ' <<<"$version" || fail "--version says: $version"
env -u BUFFARENA_ASSETS_DIR HOME="$prefix" "$prefix/bin/buffarena" sim --matches 1 --json - >"$prefix/sim.json" 2>"$prefix/sim.err" \
  || fail "a headless match of the installed program: $(cat "$prefix/sim.err")"
grep -q '"summary"' "$prefix/sim.json" || fail "sim wrote no summary"
# The assets in use are the installed ones: without one of them the
# installed program names its own share folder.
mv "$prefix/share/buffarena/assets/RankProgress.json" "$prefix/RankProgress.json"
env -u BUFFARENA_ASSETS_DIR HOME="$prefix" "$prefix/bin/buffarena" sim --matches 1 >/dev/null 2>"$prefix/missing.err" || true
grep -q "under $prefix/share/buffarena/assets" "$prefix/missing.err" \
  || fail "the installed program does not read its installed assets: $(cat "$prefix/missing.err")"
echo "install: program, assets, manual, completion, desktop entry and icon; a match from $prefix/bin"
