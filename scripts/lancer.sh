#!/usr/bin/env bash
# Installs what is missing, builds the application and runs it (arguments are passed on).
set -euo pipefail
racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$racine/scripts/installer-dependances.sh"
build="${BUILD_DIR:-$racine/build}"
cmake -S "$racine" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)"
if [ -x "$build/Zidedevovozez/zidedevovozez" ]; then
  exec "$build/Zidedevovozez/zidedevovozez" "$@"
fi
echo "Tout est construit ; l'application elle-même n'existe pas encore." >&2
