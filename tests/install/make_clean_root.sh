#!/bin/sh
# Makes the root of a fresh Debian 12 system for the clean-root package test and leaves it at ROOT:
# a minimal debootstrap, plus man-db to read manual pages with, and apt's package lists. It is
# made beside ROOT and renamed into place, so that an interrupted run leaves no half root there.
#
#   tests/install/make_clean_root.sh ROOT MIRROR
set -eu
root=$1
mirror=$2
work=$root.partial
rm -rf "$work"
mkdir -p "$(dirname "$root")"
debootstrap --variant=minbase --include=man-db bookworm "$work" "$mirror"
cp /etc/resolv.conf "$work/etc/resolv.conf"
chroot "$work" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin apt-get update -q
chroot "$work" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin apt-get clean
mv "$work" "$root"
