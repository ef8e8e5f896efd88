# Sourced by lancer.sh and tester.sh (which set `racine`): one way to configure and build a folder, so that going
# from one script to the other rebuilds nothing, and a build that reports its progress on one line. A folder built
# and unchanged costs neither a package query nor a configuration: a relaunch goes straight to ninja, which finds
# nothing to do (and runs cmake again by itself when a CMakeLists.txt changed).

# installerSiBesoin DOSSIER: runs installer-dependances.sh unless it already ran for DOSSIER after the package list
# and dpkg's database last changed (a package installed or removed since, or a changed list, asks again). Only
# dates are compared, without starting a program: a relaunch waits for this.
installerSiBesoin() {
  local marque=$1/paquets-verifies
  if [ "$marque" -nt "$racine/scripts/paquets-debian.txt" ] && [ "$marque" -nt /var/lib/dpkg/status ]; then return 0; fi
  "$racine/scripts/installer-dependances.sh"
  mkdir -p "$1"
  : >"$marque"
}

# configurer DOSSIER [options de cmake...]: configures DOSSIER as both scripts do; the options given come after
# and win (the sanitizer builds give their own flags). Does nothing when DOSSIER was configured from this source
# tree and its cache already holds every option.
configurer() {
  local dossier=$1
  shift
  local options=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" "$@")
  if dejaConfigure "$dossier" "${options[@]}"; then return 0; fi
  echo "  configuration de ${dossier#"$racine"/}…"
  mkdir -p "$dossier"
  local statut=0
  cmake -S "$racine" -B "$dossier" "${options[@]}" >"$dossier/configuration.log" 2>&1 || statut=$?
  if [ "$statut" -ne 0 ]; then cat "$dossier/configuration.log" >&2; fi
  return "$statut"
}

# dejaConfigure DOSSIER OPTIONS...: whether DOSSIER's cache comes from this source tree with the Ninja generator,
# holds every -DNOM=VALEUR of OPTIONS, and has its build.ninja. A compiler named without a folder is compared by
# the path the shell finds for it, which is what the cache keeps.
dejaConfigure() {
  local dossier=$1
  shift
  [ -f "$dossier/build.ninja" ] && [ -f "$dossier/CMakeCache.txt" ] || return 1
  local -A voulues=([CMAKE_HOME_DIRECTORY]=$racine [CMAKE_GENERATOR]=Ninja)
  local option nom valeur
  for option in "$@"; do
    [[ $option == -D*=* ]] || continue
    nom=${option#-D}
    nom=${nom%%=*}
    valeur=${option#*=}
    nom=${nom%%:*}
    if [[ $nom == CMAKE_*_COMPILER && $valeur != */* ]]; then valeur=$(type -P "$valeur") || return 1; fi
    voulues[$nom]=$valeur
  done
  # Read by the shell, line by line: starting grep takes longer on a busy machine.
  local -A trouvees=()
  local ligne
  while IFS= read -r ligne; do
    nom=${ligne%%:*}
    if [ -n "$nom" ] && [ "${voulues[$nom]+voulue}" ]; then trouvees[$nom]=${ligne#*=}; fi
  done <"$dossier/CMakeCache.txt"
  for nom in "${!voulues[@]}"; do
    [ "${trouvees[$nom]+present}" ] && [ "${trouvees[$nom]}" = "${voulues[$nom]}" ] || return 1
  done
}

# construire DOSSIER [cibles...]: builds DOSSIER (only CIBLES, when given) with one job per processor, showing its
# progress as `suivre` does; what a failed step says is shown whole, and so are errors and warnings. ninja is run
# directly (the folder is always configured for it): `cmake --build` would only start it, a few tenths of a second
# later on a busy machine, which a relaunch would wait for.
construire() {
  local dossier=$1
  shift
  local terminal=0
  if [ -t 1 ]; then terminal=1; fi
  NINJA_STATUS="[%f/%t] " ninja -C "$dossier" -j "$(nproc)" "$@" 2>&1 | suivre "$terminal"
}

# The seconds between two progress lines in a log, and before a first one while no step has ended.
pasDuJournal=5
attenteAvantProgres=2

# suivre TERMINAL: reads what ninja prints (its status lines, each step's output) and shows the progress with the
# time since the start: on a terminal (TERMINAL=1) one line rewritten in place every second and at each finished
# step, else a line every pasDuJournal seconds while the build goes on. Lines are read by the shell itself, each as
# soon as it is written (awk would wait for a full block of a pipe), with a timeout so that the clock moves while a
# long step runs. A build with nothing to do ends before the first line is due, and shows nothing.
suivre() {
  local terminal=$1 ligne morceau="" statut fait=0 total=0 echec=0 ouverte=0 debut=$SECONDS
  local montreA=-1 montreFait=-1
  while true; do
    statut=0
    IFS= read -r -t 1 ligne || statut=$?
    if [ "$statut" -gt 128 ]; then
      # Timed out: what came of a line so far is kept for when it ends.
      morceau+=$ligne
    else
      if [ "$statut" -ne 0 ] && [ -z "$morceau$ligne" ]; then break; fi
      ligne=$morceau$ligne
      morceau=""
      if [[ $ligne =~ ^\[([0-9]+)/([0-9]+)\]\ (.*)$ ]]; then
        echec=0
        # Before the build itself, ninja checks the globbed folders and, when a CMakeLists.txt changed, runs
        # cmake again: steps of its own, counted apart.
        if [[ ${BASH_REMATCH[3]} == Re-running\ CMake* ]]; then
          finirLigne
          echo "  configuration (un CMakeLists.txt a changé)…"
        elif [[ ${BASH_REMATCH[3]} != Re-checking\ globbed* ]] && [ "${BASH_REMATCH[1]}" -gt 0 ]; then
          fait=${BASH_REMATCH[1]}
          total=${BASH_REMATCH[2]}
        fi
      else
        if [[ $ligne == FAILED:* ]]; then echec=1; fi
        if [ "$echec" -eq 1 ] || [[ $ligne =~ [Ee]rror|[Ww]arning|^ninja:\ (error|build\ stopped) ]]; then
          finirLigne
          printf '%s\n' "$ligne"
        fi
      fi
      [ "$statut" -eq 0 ] || break
    fi
    montrerProgres
  done
  # The last step's line, when the build ended between two lines of a log.
  if [ "$terminal" -eq 0 ] && [ "$montreFait" -ge 0 ] && [ "$montreFait" -ne "$fait" ]; then
    printf '  construction : %s\n' "$(avancement)"
  fi
  finirLigne
}

# montrerProgres: the progress line of `suivre`, when one is due (uses its variables).
montrerProgres() {
  local ecoule=$((SECONDS - debut))
  [ "$fait" -gt 0 ] || [ "$ecoule" -ge "$attenteAvantProgres" ] || return 0
  if [ "$terminal" -eq 1 ]; then
    [ "$ecoule" -ne "$montreA" ] || [ "$fait" -ne "$montreFait" ] || return 0
    printf '\r  construction : %s\033[K' "$(avancement)"
    ouverte=1
  else
    [ "$montreA" -lt 0 ] || [ $((ecoule - montreA)) -ge "$pasDuJournal" ] || return 0
    printf '  construction : %s\n' "$(avancement)"
  fi
  montreA=$ecoule
  montreFait=$fait
}

# avancement: "47 % (41/87), 1 min 05 s", or only the time before a first step has ended.
avancement() {
  local ecoule=$((SECONDS - debut)) temps
  if [ "$ecoule" -lt 60 ]; then
    temps="$ecoule s"
  else
    temps=$(printf '%d min %02d s' $((ecoule / 60)) $((ecoule % 60)))
  fi
  if [ "$total" -gt 0 ]; then
    printf '%3d %% (%d/%d), %s' $((100 * fait / total)) "$fait" "$total" "$temps"
  else
    printf '%s' "$temps"
  fi
}

finirLigne() {
  if [ "$ouverte" -eq 1 ]; then
    printf '\n'
    ouverte=0
  fi
}
