#!/usr/bin/env bash
# Runs the plain test suite (or the ctest arguments given after the size) on a machine whose
# storage is the root file system and at most one more disk: in a private mount namespace every
# other storage mount (anything outside /proc, /sys, /dev and /run) is hidden, and with a SIZE
# other than "none" a sparse file of that size (truncate's units: 300G, 4T) formatted ext4 is
# mounted through a loop device on a folder under /var/tmp. Shows that what the tests read from the
# report holds for figures of any width. SIZE as tmpfs:SIZE mounts a tmpfs of that size instead,
# for sizes past what a file on this disk may be. Needs root.
# Usage: scripts/one-disk-suite.sh SIZE|tmpfs:SIZE|none [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
  echo "usage: $0 SIZE|tmpfs:SIZE|none [ctest arguments...]" >&2
  exit 2
fi
size=$1
shift
if [ "$(id -u)" -ne 0 ]; then
  echo "$0: needs root (mount namespaces, loop devices)" >&2
  exit 2
fi
[ $# -gt 0 ] || set -- -j 8 --output-on-failure

# Whatever happens inside, the disk and its image go again.
cleanup() {
  if [ -n "$disk" ]; then
    umount "$disk" 2>/dev/null || true
    rmdir "$disk"
  fi
  [ -z "$image" ] || rm -f "$image"
}

# Inside the namespace: hide the mounts, add the disk, run ctest.
inside() {
  set -euo pipefail
  image="" disk=""
  trap cleanup EXIT
  local size=$1
  shift
  mount --make-rprivate /
  awk '{print $5}' /proc/self/mountinfo | sed 's/\\040/ /g' | sort -r | while IFS= read -r point; do
    case "$point" in
      / | /proc | /proc/* | /sys | /sys/* | /dev | /dev/* | /run | /run/*) ;;
      *) umount -l "$point" ;;
    esac
  done
  if [ "${size#tmpfs:}" != "$size" ]; then
    disk=$(mktemp -d /var/tmp/one-disk-mount.XXXXXX)
    mount -t tmpfs -o "size=${size#tmpfs:}" one-disk "$disk"
  elif [ "$size" != none ]; then
    image=$(mktemp /var/tmp/one-disk.XXXXXX)
    truncate -s "$size" "$image"
    mkfs.ext4 -q -F "$image"
    disk=$(mktemp -d /var/tmp/one-disk-mount.XXXXXX)
    mount -o loop "$image" "$disk"
  fi
  echo "storage mounts:"
  df -h --output=target,size,avail -x proc -x sysfs -x devtmpfs |
    grep -v '^/dev\|^/sys\|^/run\|^/proc'
  ctest --test-dir build "$@"
}

export -f cleanup inside
exec unshare -m bash -c 'inside "$@"' inside "$size" "$@"
