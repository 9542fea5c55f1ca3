#!/usr/bin/env bash
# The Debian package on a clean Debian: `cpack -G DEB` in BUILD_DIR, then a
# fresh bookworm root (debootstrap --variant=minbase) installs it with apt,
# which brings its dependencies, and runs `buffarena --version`, a headless
# sim match and the game's own headless match from /usr/bin.
#
# The bare root is made once per root recipe and kept in
# BUFFARENA_DEB_ROOT_CACHE (default ~/.cache/buffarena/debian-root); each run
# installs into a copy of it. Exit code 77 (skipped) when debootstrap cannot
# run here: not root, no debootstrap, or no Debian mirror.
# usage: deb_test.sh BUILD_DIR
set -euo pipefail
if [ "${1:-}" = "-h" ] || [ "${1:-}" = "--help" ] || [ $# -ne 1 ]; then
  sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
  [ $# -eq 1 ] && exit 0 || exit 2
fi
build=$(cd "$1" && pwd)
suite=bookworm
mirror=${BUFFARENA_DEBIAN_MIRROR:-http://deb.debian.org/debian}
recipe=1  # raise when the way the root is made changes
cache=${BUFFARENA_DEB_ROOT_CACHE:-$HOME/.cache/buffarena/debian-root}
base="$cache/$suite-minbase-$recipe"
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || skip "debootstrap and chroot need root"
command -v debootstrap >/dev/null || skip "no debootstrap (apt-get install debootstrap)"

started=$SECONDS
(cd "$build" && cpack -G DEB >/dev/null) || fail "cpack -G DEB"
deb=$(ls -t "$build"/buffarena_*.deb | head -n 1)
echo "package: $deb ($(du -h "$deb" | cut -f1))"

if [ ! -d "$base" ]; then
  echo "making the bare $suite root in $base (once)"
  mkdir -p "$cache"
  rm -rf "$base.partial"
  debootstrap --variant=minbase "$suite" "$base.partial" "$mirror" >"$cache/debootstrap.log" 2>&1 \
    || { rm -rf "$base.partial"; skip "debootstrap could not make a root from $mirror (see $cache/debootstrap.log)"; }
  mv "$base.partial" "$base"
fi

root=$(mktemp -d "${TMPDIR:-/tmp}/ba-deb-root.XXXXXX")
cleanup() {
  for m in dev/pts dev proc; do umount -l "$root/$m" 2>/dev/null || true; done
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT
cp -a "$base/." "$root/"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
cp "$deb" "$root/root/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

install_started=$SECONDS
in_root apt-get update -qq || fail "apt-get update in the fresh root"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "/root/$(basename "$deb")" \
  >"$root/root/install.log" 2>&1 || fail "installing the package: $(tail -n 20 "$root/root/install.log")"
echo "package install with its dependencies: $((SECONDS - install_started)) s"

version=$(in_root buffarena --version) || fail "buffarena --version in the fresh root"
grep -q '^buffarena ' <<<"$version" || fail "buffarena --version in the fresh root says: $version"
in_root sh -c 'cd / && buffarena sim --matches 1' >"$root/root/sim.out" 2>&1 \
  || fail "a headless sim match: $(cat "$root/root/sim.out")"
grep -q '^summary: 1 matches' "$root/root/sim.out" || fail "sim printed no summary: $(cat "$root/root/sim.out")"
# The game itself, without a display: one headless match in its data folder.
in_root sh -c 'cd / && buffarena --data-dir /root/data' >"$root/root/game.out" 2>&1 \
  || fail "the game's headless match: $(cat "$root/root/game.out")"
[ -s "$root/root/data/save.dat" ] || fail "the headless match saved no profile: $(cat "$root/root/game.out")"
ls "$root"/usr/share/man/man1/buffarena.1* >/dev/null 2>&1 || fail "no manual page"
echo "deb: installed into a fresh $suite root and played from /usr/bin in $((SECONDS - started)) s"
