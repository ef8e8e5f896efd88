#!/usr/bin/env bash
# Installs what is missing, builds the application (its executable, its shortcuts tool, its resources and the
# generated ambiences; not the tests) and runs it. Arguments are passed on to the application.
set -euo pipefail
racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$racine/scripts/installer-dependances.sh"
build="${BUILD_DIR:-$racine/build}"
cmake -S "$racine" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target zidedevovozez ambiances
exec "$build/Zidedevovozez/zidedevovozez" "$@"
