#!/usr/bin/env bash
# Installs what is missing, builds the application (its executable, its shortcuts tool, its resources and the
# generated ambiences; not the tests) and runs it. Arguments are passed on to the application. On a built tree with
# nothing changed, it goes straight to the application: no package query, no configuration (see construction.sh).
#   BUILD_DIR  the build folder (default: build/ at the root of the repository, configured as scripts/tester.sh
#              configures it: going from one script to the other rebuilds nothing)
set -euo pipefail
racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${BUILD_DIR:-$racine/build}"
. "$racine/scripts/construction.sh"

application="$build/Zidedevovozez/zidedevovozez"
if [ ! -x "$application" ]; then
  echo "Première construction : de 4 à 5 minutes sur deux processeurs d'une machine occupée, moins sur des"
  echo "processeurs libres ou plus nombreux."
  echo "Les suivantes ne refont que ce qui a changé."
fi
installerSiBesoin "$build"
configurer "$build"
construire "$build" zidedevovozez ambiances
exec "$application" "$@"
