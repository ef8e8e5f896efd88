#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Each in a build folder of its own inside the
# first one, clang builds again (in the background, from the start) what then runs under sanitizers:
#   - sanitiseurs/adresse: the modules below the interface (Fondation, Seance, Signaux with the desktop's
#     sources, Sons with its SDL output) and their tests, with AddressSanitizer (leaks included) and
#     UndefinedBehaviorSanitizer; only the measures of the generated ambiences are left out (long without the
#     optimiser, and the loader's own tests run there);
#   - sanitiseurs/fils: the tests of the manual scheduler, the render engine, the mixer, the SDL output and the
#     ambience loader (its background loads), with ThreadSanitizer; not the render engine's allocation count (one
#     thread only, and its own allocation functions clash with those of clang's ThreadSanitizer runtime).
# Any sanitizer report fails its test. It first says what it is going to do and how long that takes the first time.
#
# Usage: scripts/tester.sh [--sans-sanitiseurs] [ctest arguments...]
#   BUILD_DIR  the build folder (default: build/ at the root of the repository)
set -euo pipefail
racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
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

# What the run does, said before anything else: a first run builds for a long while before its first test.
choisis="tous les essais, trois par processeur (ceux de bout en bout à la fin)"
if [ ${#arguments[@]} -gt 0 ]; then choisis="les essais que choisit « ${arguments[*]} »"; fi
echo "Essais : construction de tout dans ${build#"$racine"/}, puis $choisis."
if [ "$sanitiseurs" -eq 1 ]; then
  echo "Puis, sous ThreadSanitizer, les essais du son et, sous AddressSanitizer et UndefinedBehaviorSanitizer, ceux"
  echo "des modules sans interface, construits à nouveau par clang en arrière-plan dès le départ (--sans-sanitiseurs :"
  echo "sans eux)."
fi
echo "La première fois, sur deux processeurs : de 15 à 20 min (jusqu'à 35 sur une machine très chargée) et 1,6 Go ;"
echo "ensuite, seulement ce qui a changé."
installerSiBesoin "$build"

# duree MESSAGE: says MESSAGE with the seconds since the previous call (or since the start).
debutEtape=$SECONDS
duree() {
  echo "== $1 : $((SECONDS - debutEtape)) s"
  debutEtape=$SECONDS
}

# essayer DOSSIER PARALLELE: runs the tests of one folder, PARALLELE at a time. The end-to-end tests (label e2e) run
# after the others, three per processor: they mostly wait for windows and servers. With ctest arguments, one run with
# them.
essayer() {
  local dossier=$1 parallele=$2
  if [ ${#arguments[@]} -gt 0 ]; then
    (cd "$dossier" && ctest --output-on-failure --parallel "$parallele" --timeout 600 "${arguments[@]}")
    return
  fi
  local statut=0
  (cd "$dossier" && ctest --output-on-failure --parallel "$parallele" --timeout 600 --label-exclude e2e) || statut=$?
  # grep reads the whole list: stopping at the first line (-q) could cut ctest's output short, and ctest's failure
  # on the broken pipe would then say there is no end-to-end test.
  if (cd "$dossier" && ctest --show-only --label-regex e2e | grep '^ *Test *#' >/dev/null); then
    (cd "$dossier" && ctest --output-on-failure --parallel "$((3 * $(nproc)))" --timeout 600 --label-regex e2e) ||
      statut=$?
  fi
  return "$statut"
}

# The sanitizer builds leave out what they would only slow down: the interface and the optimiser (instrumented code
# compiles about twice as fast without it); the reports need line tables only. They are compiled by clang, which
# compiles the instrumented code nearly twice as fast as g++ (the application itself stays built by g++). Nobody
# edits and rebuilds a test there: their test programs take up to 32 files each, which parse shared headers once.
communs=(-DZDZ_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g1" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  -DZDZ_UNITE_TAILLE_ESSAIS=32)
adresse="$build/sanitiseurs/adresse"
fils="$build/sanitiseurs/fils"

# construireSanitiseurs: configures and builds both sanitizer folders, the smaller first: its tests can then run
# while the other one builds.
construireSanitiseurs() {
  configurer "$fils" "${communs[@]}" -DZDZ_SANITISEURS=thread -DZDZ_SOURCES_DU_BUREAU=OFF \
    -DZDZ_MODULES_RETENUS="Fondation;Sons" \
    -DZDZ_ESSAIS_RETENUS="PlanificateurManuel|MoteurDeRendu|Melangeur|SortieAudioSDL|ChargeurAudio" \
    -DZDZ_ESSAIS_EXCLUS="MoteurDeRenduAllocation"
  construire "$fils"
  echo "== construit : $fils"
  configurer "$adresse" "${communs[@]}" -DZDZ_SANITISEURS=address,undefined \
    -DZDZ_MODULES_RETENUS="Fondation;Plateforme;Seance;Signaux;Sons" -DZDZ_MODULES_ESSAYES="Fondation;Seance;Signaux;Sons" \
    -DZDZ_ESSAIS_EXCLUS="Ambiances"
  construire "$adresse"
  echo "== construit : $adresse"
}

# attendre LIGNE: shows what the sanitizer builds running in the background printed since the last call (of
# their progress lines, only the latest), then follows them live until they print LIGNE or end; stops the script
# if they failed.
attendre() {
  local attendue=$1 statut=0 texte morceau="" progres="" ouverte=0 terminal=0 fini=0
  if [ -t 1 ]; then terminal=1; fi
  while [ "$fini" -eq 0 ]; do
    if IFS= read -r -u "$lecteur" texte; then
      texte=$morceau$texte
      morceau=""
      if [[ $texte == "  construction : "* ]]; then
        progres=$texte
        continue
      fi
      # The progress line not shown yet, or the one open on the terminal, stays above.
      if [ -n "$progres" ] && [ "$ouverte" -eq 1 ]; then
        printf '\r%s\033[K\n' "$progres"
      elif [ -n "$progres" ] || [ "$ouverte" -eq 1 ]; then
        printf '%s\n' "$progres"
      fi
      progres=""
      ouverte=0
      printf '%s\n' "$texte"
      [ "$texte" != "$attendue" ] || fini=1
    else
      # At the end of what was written so far (maybe in the middle of a line).
      morceau+=$texte
      if [ -n "$progres" ]; then
        if [ "$terminal" -eq 1 ]; then
          printf '\r%s\033[K' "$progres"
          ouverte=1
        else
          printf '%s\n' "$progres"
        fi
        progres=""
      fi
      if [ -z "$fond" ]; then
        fini=1
      elif ! kill -0 "$fond" 2>/dev/null; then
        # Ended: what it wrote last is read on the next turn.
        wait "$fond" || statut=$?
        fond=""
      else
        sleep 1
      fi
    fi
  done
  [ "$ouverte" -eq 0 ] || printf '\n'
  [ "$statut" -eq 0 ] || exit "$statut"
}

# The sanitizer builds start at once, at the lowest priority, in a process group of their own that the script
# stops if it stops first: they take the processor time that the main build leaves (its configuration, its links,
# its last units), then what its tests leave, without slowing either (the tests do not wait for them).
fond=""
journal=""
if [ "$sanitiseurs" -eq 1 ]; then
  journal=$(mktemp)
  trap '[ -z "$fond" ] || kill -- -"$fond" 2>/dev/null || true; rm -f "$journal"' EXIT
  set -m
  (
    renice -n 19 -p "$BASHPID" >/dev/null
    construireSanitiseurs
  ) >"$journal" 2>&1 &
  fond=$!
  set +m
  exec {lecteur}<"$journal"
fi

configurer "$build"
construire "$build"
duree "construction"

# The unit tests run three per processor: many of them wait for a server, a timer or a child process.
essayer "$build" "$((3 * $(nproc)))"
duree "essais"
[ "$sanitiseurs" -eq 1 ] || exit 0

# The sanitizers' tests also run three per processor: the sound output's wait for the audio thread.
echo "== ThreadSanitizer"
attendre "== construit : $fils"
duree "fin de sa construction"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 essayer "$fils" "$((3 * $(nproc)))"
duree "ThreadSanitizer"

echo "== AddressSanitizer et UndefinedBehaviorSanitizer"
attendre "== construit : $adresse"
duree "fin de sa construction"
ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:strict_string_checks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  essayer "$adresse" "$((3 * $(nproc)))"
duree "AddressSanitizer et UndefinedBehaviorSanitizer"
