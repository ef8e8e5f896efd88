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
# A stage that fails does not stop the others (a failed build only stops its own tests); the run ends with one line
# per stage (passed, failed and which tests, or not run and why) and fails when one stage failed.
#
# The tests run with HOME and the XDG folders pointing at a tree of files that stands for the user's (see
# preparerTemoins); the run fails when the tests changed anything in it. The tests give each program they start
# folders of its own, so that tree stays as it was. Only ctest runs with it: the build's tools (cmake, ninja,
# ccache and the compilers, which keep caches in the user's folders) run with the caller's own environment.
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
echo "Les essais tournent avec HOME et les dossiers XDG menant à des fichiers témoins, qui doivent rester intacts."
echo "La première fois, sur deux processeurs d'une machine occupée : 17 min environ (11 de construction, 4 d'essais,"
echo "1 pour les sanitizers) et 1,6 Go ; ensuite, seulement ce qui a changé."
installerSiBesoin "$build"

# duree MESSAGE: says MESSAGE with the seconds since the previous call (or since the start).
debutEtape=$SECONDS
duree() {
  echo "== $1 : $((SECONDS - debutEtape)) s"
  debutEtape=$SECONDS
}

# The stages' outcomes, in their order, for the summary: "réussie", "échouée : …" or "non lancée : …".
etapes=()
issues=()
echec=0
# noter ETAPE ISSUE: records the outcome of a stage.
noter() {
  etapes+=("$1")
  issues+=("$2")
  [[ $2 != échouée* ]] || echec=1
}

# The user's folders stood in for: HOME and every XDG folder, each named after its variable and holding a file of its
# own, the XDG folders holding the application's files as it leaves them (its settings, a shortcut, its journal, its
# appearance, its do-not-disturb note), and HOME too where a program that ignores the XDG variables would look.
temoins=$(mktemp -d "${TMPDIR:-/tmp}/zdz-temoins-XXXXXX")
variablesTemoins=()
preparerTemoins() {
  local variable
  for variable in HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_RUNTIME_DIR; do
    mkdir -p "$temoins/$variable"
    echo "Ce fichier est à l'utilisateur : aucun essai n'y touche." >"$temoins/$variable/temoin.txt"
    variablesTemoins+=("$variable=$temoins/$variable")
  done
  chmod 700 "$temoins/XDG_RUNTIME_DIR"
  temoin XDG_CONFIG_HOME .config preferences.json '{"dureeLibre": 2700, "sonsActifs": ["pluie"]}'
  temoin XDG_CONFIG_HOME .config "raccourcis/Zidedevovozez début" $'#!/bin/sh\nexit 0'
  temoin XDG_DATA_HOME .local/share seance-en-cours.json '{"intention": "Écrire le rapport"}'
  temoin XDG_DATA_HOME .local/share journees/2026-01-05.json '{"journee": "2026-01-05", "seances": [], "pensees": []}'
  temoin XDG_CACHE_HOME .cache apparence.json '{"reduireMouvements": true, "sombre": true}'
  temoin XDG_STATE_HOME .local/state ne-pas-deranger 'true'
}

# temoin VARIABLE DOSSIER FICHIER CONTENU: the application's FICHIER holding CONTENU, in the folder that stands for
# VARIABLE and in HOME's DOSSIER (".config" for XDG_CONFIG_HOME).
temoin() {
  local chemin
  for chemin in "$temoins/$1/Zidedevovozez/$3" "$temoins/HOME/$2/Zidedevovozez/$3"; do
    mkdir -p "$(dirname "$chemin")"
    printf '%s\n' "$4" >"$chemin"
  done
}

# empreinte: one line per thing of the stand-in tree (its folders too): its path, then its type, mode, size, date
# and link target, or its content's checksum.
empreinte() {
  (
    cd "$temoins"
    find . -printf '%p\t%y %m %s %T@ %l\n'
    find . -type f -exec sha256sum -- {} + | sed -E 's/^([0-9a-f]+)  (.*)$/\2\t\1/'
  ) | LC_ALL=C sort
}

# differences AVANT APRES: what changed in the stand-in tree between two prints, one line each: added, removed or
# changed, with its path (the first folder is the variable that names it).
differences() {
  awk -F'\t' 'NR == FNR { avant[$1] = avant[$1] "\n" $2; next } { apres[$1] = apres[$1] "\n" $2 }
    function nom(c) { return c == "." ? "(le dossier qui les tient)" : substr(c, 3) }
    END {
      for (c in avant)
        if (!(c in apres)) print "supprimé : " nom(c)
        else if (avant[c] != apres[c]) print "modifié : " nom(c)
      for (c in apres) if (!(c in avant)) print "ajouté : " nom(c)
    }' "$1" "$2" | LC_ALL=C sort -t: -k2
}

# lancerCtest DOSSIER PARALLELE [ctest arguments...]: one ctest run in DOSSIER, with the stand-in folders; the number
# of tests it ran is added to `lances`, the names of those that failed to `echoues`, those of the GoogleTest tests
# that failed inside them to `dedans`.
lancerCtest() {
  local dossier=$1 parallele=$2
  shift 2
  local liste=$dossier/Testing/Temporary/LastTestsFailed.log sortie=$dossier/Testing/Temporary/sortie.log statut=0
  local ligne nom
  mkdir -p "$dossier/Testing/Temporary"
  rm -f "$liste"
  (cd "$dossier" && env "${variablesTemoins[@]}" ctest --output-on-failure --parallel "$parallele" --timeout 600 "$@") |
    tee "$sortie" || statut=$?
  # "100% tests passed, 0 tests failed out of 12"; nothing when no test was chosen.
  lances=$((lances + $(sed -nE 's/.* tests failed out of ([0-9]+)$/\1/p' "$sortie" | tail -n 1 | grep . || echo 0)))
  [ "$statut" -ne 0 ] || return 0
  if [ -s "$liste" ]; then
    # "84:Suite.Test/xfwm4  # GetParam() = xfwm4": the name without its number, nor the parameter's value.
    while IFS= read -r ligne; do
      nom=${ligne#*:}
      echoues+=("${nom%%  # *}")
    done <"$liste"
  else
    echoues+=("(ctest a échoué, statut $statut)")
  fi
  # GoogleTest's last lines name each failed test: "[  FAILED  ] Suite.Test" (a parameter's value may follow). A test
  # of its own for CTest is named already.
  while IFS= read -r nom; do
    [[ " ${echoues[*]} ${dedans[*]} " == *" $nom "* ]] || dedans+=("$nom")
  done < <(sed -nE 's/^\[  FAILED  \] ([A-Za-z0-9_]+[./][A-Za-z0-9_./]+)(,.*)?$/\1/p' "$sortie" | sort -u)
  return "$statut"
}

# essayer ETAPE DOSSIER PARALLELE: runs the tests of one folder, PARALLELE at a time, and notes the stage ETAPE. The
# end-to-end tests (label e2e) run after the others, three per processor: they mostly wait for windows and servers.
# With ctest arguments, one run with them.
essayer() {
  local etape=$1 dossier=$2 parallele=$3 liste
  echoues=()
  dedans=()
  lances=0
  if [ ${#arguments[@]} -gt 0 ]; then
    lancerCtest "$dossier" "$parallele" "${arguments[@]}" || true
  else
    lancerCtest "$dossier" "$parallele" --label-exclude e2e || true
    # grep reads the whole list: stopping at the first line (-q) could cut ctest's output short, and ctest's failure
    # on the broken pipe would then say there is no end-to-end test.
    if (cd "$dossier" && env "${variablesTemoins[@]}" ctest --show-only --label-regex e2e |
      grep '^ *Test *#' >/dev/null); then
      lancerCtest "$dossier" "$((3 * $(nproc)))" --label-regex e2e || true
    fi
  fi
  if [ ${#echoues[@]} -eq 0 ] && [ "$lances" -eq 0 ]; then
    noter "$etape" "réussie : aucun essai choisi"
  elif [ ${#echoues[@]} -eq 0 ]; then
    noter "$etape" "réussie"
  else
    liste=$(IFS=,; echo "${echoues[*]}")
    [ ${#dedans[@]} -eq 0 ] || liste+=" (dont $(IFS=,; echo "${dedans[*]}"))"
    noter "$etape" "échouée : ${liste//,/, }"
  fi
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
# while the other one builds. Says of each "== construit : DOSSIER" or "== non construit : DOSSIER"; one that fails
# does not stop the other.
construireSanitiseurs() {
  if configurer "$fils" "${communs[@]}" -DZDZ_SANITISEURS=thread -DZDZ_SOURCES_DU_BUREAU=OFF \
    -DZDZ_MODULES_RETENUS="Fondation;Sons" \
    -DZDZ_ESSAIS_RETENUS="PlanificateurManuel|MoteurDeRendu|Melangeur|SortieAudioSDL|ChargeurAudio" \
    -DZDZ_ESSAIS_EXCLUS="MoteurDeRenduAllocation" && construire "$fils"; then
    echo "== construit : $fils"
  else
    echo "== non construit : $fils"
  fi
  if configurer "$adresse" "${communs[@]}" -DZDZ_SANITISEURS=address,undefined \
    -DZDZ_MODULES_RETENUS="Fondation;Plateforme;Seance;Signaux;Sons" -DZDZ_MODULES_ESSAYES="Fondation;Seance;Signaux;Sons" \
    -DZDZ_ESSAIS_EXCLUS="Ambiances" && construire "$adresse"; then
    echo "== construit : $adresse"
  else
    echo "== non construit : $adresse"
  fi
}

# attendre DOSSIER: shows what the sanitizer builds running in the background printed since the last call (of their
# progress lines, only the latest), then follows them live until they say whether DOSSIER is built, or end; true
# when it is.
attendre() {
  local construit="== construit : $1" manque="== non construit : $1" statut=1 texte morceau="" progres="" ouverte=0
  local terminal=0 fini=0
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
      if [ "$texte" = "$construit" ]; then
        statut=0
        fini=1
      elif [ "$texte" = "$manque" ]; then
        fini=1
      fi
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
        wait "$fond" || true
        fond=""
      else
        sleep 1
      fi
    fi
  done
  [ "$ouverte" -eq 0 ] || printf '\n'
  return "$statut"
}

# The sanitizer builds start at once, at the lowest priority, in a process group of their own that the script
# stops if it stops first: they take the processor time that the main build leaves (its configuration, its links,
# its last units), then what its tests leave, without slowing either (the tests do not wait for them).
fond=""
journal=""
trap '[ -z "$fond" ] || kill -- -"$fond" 2>/dev/null || true; rm -f "$journal"
  [ -z "$temoins" ] || rm -rf "$temoins" "$temoins.avant" "$temoins.apres"' EXIT
if [ "$sanitiseurs" -eq 1 ]; then
  journal=$(mktemp)
  set -m
  (
    renice -n 19 -p "$BASHPID" >/dev/null
    construireSanitiseurs
  ) >"$journal" 2>&1 &
  fond=$!
  set +m
  exec {lecteur}<"$journal"
fi

preparerTemoins
empreinte >"$temoins.avant"

if configurer "$build" && construire "$build"; then
  noter "construction" "réussie"
  duree "construction"
  # The unit tests run three per processor: many of them wait for a server, a timer or a child process.
  essayer "essais" "$build" "$((3 * $(nproc)))"
  duree "essais"
else
  noter "construction" "échouée"
  noter "essais" "non lancée : la construction a échoué"
fi

# sousSanitiseur ETAPE DOSSIER: once DOSSIER is built, runs its tests as the stage ETAPE (the sanitizer's options
# set by the caller).
sousSanitiseur() {
  echo "== $1"
  if attendre "$2"; then
    duree "fin de sa construction"
    essayer "$1" "$2" "$((3 * $(nproc)))"
    duree "$1"
  else
    noter "$1" "échouée : sa construction a échoué (voir plus haut)"
  fi
}

# The sanitizers' tests also run three per processor: the sound output's wait for the audio thread.
if [ "$sanitiseurs" -eq 1 ]; then
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 sousSanitiseur "ThreadSanitizer" "$fils"
  ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:strict_string_checks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    sousSanitiseur "AddressSanitizer et UndefinedBehaviorSanitizer" "$adresse"
else
  noter "ThreadSanitizer" "non lancée : --sans-sanitiseurs"
  noter "AddressSanitizer et UndefinedBehaviorSanitizer" "non lancée : --sans-sanitiseurs"
fi

# The stand-in folders of the user, once every test has run.
empreinte >"$temoins.apres"
changes=$(differences "$temoins.avant" "$temoins.apres")
rm -f "$temoins.avant" "$temoins.apres"
if [ -z "$changes" ]; then
  noter "dossiers de l'utilisateur" "réussie : HOME et les dossiers XDG sont restés intacts"
else
  echo "== Les essais ont touché aux dossiers de l'utilisateur (HOME et XDG_*, laissés pour voir dans $temoins) :"
  while IFS= read -r ligne; do echo "   $ligne"; done <<<"$changes"
  noter "dossiers de l'utilisateur" "échouée : $(echo "$changes" | wc -l) changement(s), voir plus haut"
  # Kept for a look: the exit removes nothing then.
  temoins=""
fi

echo "== Bilan par étape"
for i in "${!etapes[@]}"; do
  echo "   ${etapes[$i]} : ${issues[$i]}"
done
exit "$echec"
