#!/bin/sh
# Installs every Debian package needed to build and test sorvane. Safe to run again.
set -e
PACKAGES="cmake ninja-build g++ pkg-config liblua5.4-dev lua5.4 libboost-dev libastyle-dev \
picojson-dev qtbase5-dev googletest libgtest-dev libbenchmark-dev libxml2-utils tidy python3 clangd"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends $missing
