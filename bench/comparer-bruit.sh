#!/usr/bin/env bash
# Times our noise against other generators of the same noise, per second of audio, and prints the ratios.
#
# Contenders, per colour (white, pink, brown), each rendering stereo at 48 kHz:
#   - ours, live: the render engine in 1024-frame buffers (rendu-bruit direct);
#   - ours, offline: the mixer's offline render into one buffer (rendu-bruit hors-ligne);
#   - ours, offline by chunks, when the program has it (rendu-bruit par-morceaux);
#   - ours, scripted offline render with an event every second (rendu-bruit scripte);
#   - sox: `sox -n … synth N pinknoise` to the null output, when sox is installed;
#   - GStreamer: `gst-launch-1.0 audiotestsrc wave=pink-noise … ! fakesink`, when gst-launch-1.0 is installed.
# A missing peer is skipped with a message. Each command runs pinned to one core; the runs of all contenders
# alternate, so that a slower moment of the machine falls on all of them. The cost per second of audio is the
# difference of CPU time (user + system) between a long and a short render, divided by the difference of their
# durations, so that start-up costs (large for gst-launch) cancel out; the median of the runs is kept.
# Last, the offline renders' peak memory against the size of their output.
# With a second build folder (another version of the program, say before a change), its own contenders run too,
# named "avant:…", alternated with all the others.
#
# Usage: bench/comparer-bruit.sh [BUILD_DIR [BUILD_DIR_AVANT]]   (default: build/ at the root of the repository)
#   TOURS   runs per contender and duration (default 7)
#   COURT, LONG   the two durations in seconds (default 5 and 65)
#   COEUR   the core to pin to (default 1)
set -euo pipefail
racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$racine/build}
programme="$build/bench/Sons/rendu-bruit"
avant=${2:+$2/bench/Sons/rendu-bruit}
tours=${TOURS:-7}
court=${COURT:-5}
long=${LONG:-65}
coeur=${COEUR:-1}

for p in "$programme" ${avant:+"$avant"}; do
  if [ ! -x "$p" ]; then
    echo "Programme introuvable : $p (construire d'abord la cible rendu-bruit)" >&2
    exit 1
  fi
done

epingler=()
if command -v taskset >/dev/null; then epingler=(taskset -c "$coeur"); fi

# commande NOM COULEUR SECONDES: the command line of one contender.
commande() {
  local nom=$1 couleur=$2 secondes=$3
  case "$nom" in
    direct | hors-ligne | par-morceaux | scripte) echo "$programme $nom $couleur $secondes" ;;
    avant:*) echo "$avant ${nom#avant:} $couleur $secondes" ;;
    sox)
      local s
      case "$couleur" in blanc) s=whitenoise ;; rose) s=pinknoise ;; brun) s=brownnoise ;; esac
      echo "sox -q -n -r 48000 -c 2 -b 32 -e floating-point -n synth $secondes $s"
      ;;
    gst)
      local w
      case "$couleur" in blanc) w=white-noise ;; rose) w=pink-noise ;; brun) w=red-noise ;; esac
      # 1000 frames per buffer: 48 buffers per second.
      echo "gst-launch-1.0 -q audiotestsrc wave=$w samplesperbuffer=1000 num-buffers=$((secondes * 48)) !" \
        "audio/x-raw,format=F32LE,rate=48000,channels=2 ! fakesink"
      ;;
  esac
}

# cpu COMMANDE...: the CPU seconds (user + system) of one run.
cpu() {
  local TIMEFORMAT='%U %S' mesure
  mesure=$({ time "${epingler[@]}" "$@" >/dev/null 2>&1; } 2>&1) || return 1
  awk '{ printf "%.4f\n", $1 + $2 }' <<<"$mesure"
}

# les_notres PROGRAMME PREFIXE: our contenders that PROGRAMME has.
les_notres() {
  local mode
  for mode in direct hors-ligne par-morceaux scripte; do
    if "$1" "$mode" rose 0.01 >/dev/null 2>&1; then candidats+=("$2$mode"); fi
  done
}
candidats=()
les_notres "$programme" ""
if [ -n "$avant" ]; then les_notres "$avant" avant:; fi
if command -v sox >/dev/null; then candidats+=(sox); else echo "sox absent : comparaison sautée" >&2; fi
if command -v gst-launch-1.0 >/dev/null && gst-launch-1.0 -q audiotestsrc num-buffers=1 ! fakesink >/dev/null 2>&1; then
  candidats+=(gst)
else
  echo "gst-launch-1.0 (avec audiotestsrc) absent : comparaison sautée" >&2
fi

mediane() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A parSeconde
for couleur in blanc rose brun; do
  declare -A pentes=()
  for ((t = 0; t < tours; t++)); do
    for nom in "${candidats[@]}"; do
      # shellcheck disable=SC2046 # the command lines are built above, without spaces in their words
      a=$(cpu $(commande "$nom" "$couleur" "$court"))
      # shellcheck disable=SC2046
      b=$(cpu $(commande "$nom" "$couleur" "$long"))
      pentes[$nom]+="$(awk -v a="$a" -v b="$b" -v c="$court" -v l="$long" 'BEGIN { printf "%.6f", (b - a) / (l - c) }') "
    done
  done
  for nom in "${candidats[@]}"; do
    parSeconde[$couleur,$nom]=$(tr ' ' '\n' <<<"${pentes[$nom]}" | grep -v '^$' | mediane)
  done
  unset pentes
done

printf '\nCPU par seconde de son (ms, médiane de %d tours, cœur %s)\n' "$tours" "$coeur"
printf '%-8s' couleur
for nom in "${candidats[@]}"; do printf '%19s' "$nom"; done
printf '\n'
for couleur in blanc rose brun; do
  printf '%-8s' "$couleur"
  for nom in "${candidats[@]}"; do printf '%19.3f' "$(awk -v x="${parSeconde[$couleur,$nom]}" 'BEGIN { print x * 1000 }')"; done
  printf '\n'
done

printf '\nRapports (le nôtre / le pair ; moins de 1 : le nôtre coûte moins)\n'
for couleur in blanc rose brun; do
  for nom in "${candidats[@]}"; do
    [[ $nom == sox || $nom == gst ]] && continue
    pairs=(sox gst)
    # The scripted render against the plain one of the same program.
    [[ $nom == *scripte ]] && pairs+=("${nom%scripte}hors-ligne")
    for pair in "${pairs[@]}"; do
      [[ " ${candidats[*]} " == *" $pair "* ]] || continue
      printf '%-6s %-19s / %-16s %6.2f\n' "$couleur" "$nom" "$pair" \
        "$(awk -v a="${parSeconde[$couleur,$nom]}" -v b="${parSeconde[$couleur,$pair]}" 'BEGIN { print a / b }')"
    done
  done
done

printf '\nMémoire des rendus hors ligne de %s s (bruit rose ; scripté : un événement par seconde)\n' "$long"
for nom in "${candidats[@]}"; do
  case "$nom" in
    *hors-ligne | *par-morceaux | *scripte)
      # shellcheck disable=SC2046,SC2091 # runs the command line built above
      printf '%-19s %s\n' "$nom" "$($(commande "$nom" rose "$long"))"
      ;;
  esac
done
