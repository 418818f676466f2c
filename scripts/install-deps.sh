#!/bin/sh
# Installs every Debian package needed to build and test sorvane. Safe to run again.
set -e
# texlive-* and poppler-utils: the typesetting tests run pdflatex (beamer needs
# texlive-pictures), tex, pdftex and pdftotext; pango-view, rsvg-convert and
# the XHTML DTDs (w3c-sgml-lib) check the markup formats; LibreOffice
# (libreoffice-writer-nogui) opens the RTF and flat ODT outputs; clangd is the
# real language server of the end-to-end server test.
PACKAGES="cmake ninja-build g++ pkg-config liblua5.4-dev lua5.4 libboost-dev libastyle-dev \
picojson-dev qtbase5-dev googletest libgtest-dev libbenchmark-dev libxml2-utils tidy python3 \
texlive-latex-base texlive-latex-recommended texlive-pictures poppler-utils \
pango1.0-tools librsvg2-bin w3c-sgml-lib libreoffice-writer-nogui clangd"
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
