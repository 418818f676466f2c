#!/bin/sh
# Installs what is missing, builds, and colours one of sorvane's own sources.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
if [ -x build/bin/sorvane ]; then
    build/bin/sorvane -i src/core/engine/linewrapper.h -o build/sample.html
    echo "Wrote build/sample.html"
else
    ctest --test-dir build --output-on-failure --parallel "$(nproc)"
fi
