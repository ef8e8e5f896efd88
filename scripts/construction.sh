# Sourced by lancer.sh and tester.sh (which set `racine`): one way to configure and build a folder, so that going
# from one script to the other rebuilds nothing, and a build that reports its progress on one line.

# configurer DOSSIER [options de cmake...]: configures DOSSIER as both scripts do; the options given come after
# and win (the sanitizer builds give their own flags).
configurer() {
  local dossier=$1
  shift
  cmake -S "$racine" -B "$dossier" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" "$@" >/dev/null
}

# construire DOSSIER [cibles...]: builds DOSSIER (only CIBLES, when given) with one job per processor. The
# progress takes one line, rewritten in place on a terminal, else one line per tenth; what a failed step says is
# shown whole, and so are errors and warnings.
construire() {
  local dossier=$1
  shift
  local cibles=()
  if [ $# -gt 0 ]; then cibles=(--target "$@"); fi
  local terminal=0
  if [ -t 1 ]; then terminal=1; fi
  NINJA_STATUS="[%f/%t] " cmake --build "$dossier" --parallel "$(nproc)" ${cibles[@]+"${cibles[@]}"} 2>&1 |
    awk -v terminal="$terminal" '
      function finirLigne() { if (ligneOuverte) { printf "\n"; ligneOuverte = 0 } }
      /^\[[0-9]+\/[0-9]+\] / {
        echec = 0
        split(substr($1, 2, length($1) - 2), n, "/")
        if (n[1] == 0) next
        pourcent = int(100 * n[1] / n[2])
        if (terminal) {
          printf "\r  construction : %3d %% (%d/%d)", pourcent, n[1], n[2]
          ligneOuverte = 1
        } else if (pourcent >= suivant) {
          printf "  construction : %d %% (%d/%d)\n", pourcent, n[1], n[2]
          suivant = (int(pourcent / 10) + 1) * 10
        }
        fflush()
        next
      }
      /^FAILED: / { echec = 1 }
      echec || /[Ee]rror|[Ww]arning|^ninja: (error|build stopped)/ { finirLigne(); print; fflush() }
      END { finirLigne() }'
}
