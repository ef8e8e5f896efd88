#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Then, each in a build folder of its own inside
# the first one, builds again and runs under sanitizers:
#   - sanitiseurs/adresse: the modules below the interface (Fondation, Seance, Signaux with the desktop's
#     sources, Sons with its SDL output) and their tests, with AddressSanitizer (leaks included) and
#     UndefinedBehaviorSanitizer; only the measures of the generated ambiences are left out (long without the
#     optimiser, and the loader's own tests run there);
#   - sanitiseurs/fils: the tests of the manual scheduler, the render engine, the mixer, the SDL output and the
#     ambience loader (its background loads), with ThreadSanitizer.
# Any sanitizer report fails its test.
#
# Usage: scripts/tester.sh [--sans-sanitiseurs] [ctest arguments...]
#   BUILD_DIR  the build folder (default: build/ at the root of the repository)
set -euo pipefail
racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$racine/scripts/installer-dependances.sh"
build="${BUILD_DIR:-$racine/build}"

sanitiseurs=1
arguments=()
for argument in "$@"; do
  case "$argument" in
    --sans-sanitiseurs) sanitiseurs=0 ;;
    *) arguments+=("$argument") ;;
  esac
done

. "$racine/scripts/construction.sh"

# duree MESSAGE: says MESSAGE with the seconds since the previous call (or since the start).
debutEtape=$SECONDS
duree() {
  echo "== $1 : $((SECONDS - debutEtape)) s"
  debutEtape=$SECONDS
}

# essayer DOSSIER: runs the tests of one folder. The end-to-end tests (label e2e) run after the others, three per
# processor: they mostly wait for windows and servers. With ctest arguments, one run with them.
essayer() {
  local dossier=$1
  if [ ${#arguments[@]} -gt 0 ]; then
    (cd "$dossier" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "${arguments[@]}")
    return
  fi
  local statut=0
  (cd "$dossier" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600 --label-exclude e2e) || statut=$?
  if (cd "$dossier" && ctest --show-only --label-regex e2e | grep -q '^ *Test *#'); then
    (cd "$dossier" && ctest --output-on-failure --parallel "$((3 * $(nproc)))" --timeout 600 --label-regex e2e) ||
      statut=$?
  fi
  return "$statut"
}

configurer "$build"
construire "$build"
duree "construction"
essayer "$build"
duree "essais"
[ "$sanitiseurs" -eq 1 ] || exit 0

# The sanitizer builds leave out what they would only slow down: the interface and the optimiser (instrumented code
# compiles about twice as fast without it); the reports need line tables only.
communs=(-DZDZ_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g1")

echo "== AddressSanitizer et UndefinedBehaviorSanitizer"
configurer "$build/sanitiseurs/adresse" "${communs[@]}" -DZDZ_SANITISEURS=address,undefined \
  -DZDZ_MODULES_RETENUS="Fondation;Plateforme;Seance;Signaux;Sons" -DZDZ_MODULES_ESSAYES="Fondation;Seance;Signaux;Sons" \
  -DZDZ_ESSAIS_EXCLUS="Ambiances"
construire "$build/sanitiseurs/adresse"
ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:strict_string_checks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  essayer "$build/sanitiseurs/adresse"
duree "AddressSanitizer et UndefinedBehaviorSanitizer"

echo "== ThreadSanitizer"
configurer "$build/sanitiseurs/fils" "${communs[@]}" -DZDZ_SANITISEURS=thread -DZDZ_SOURCES_DU_BUREAU=OFF \
  -DZDZ_MODULES_RETENUS="Fondation;Sons" -DZDZ_ESSAIS_RETENUS="PlanificateurManuel|MoteurDeRendu|Melangeur|SortieAudioSDL|ChargeurAudio"
construire "$build/sanitiseurs/fils"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 essayer "$build/sanitiseurs/fils"
duree "ThreadSanitizer"
