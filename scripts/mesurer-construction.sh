#!/usr/bin/env bash
# Measures what a build costs in processor time, which a busy machine changes far less than the wall-clock time:
# every compilation and link of a fresh build folder runs under a small launcher that records its user and system
# seconds; the totals are then given per source folder, with the number of compiled units.
#
# Usage: scripts/mesurer-construction.sh DOSSIER [options de cmake...] [-- cibles...]
#   DOSSIER is emptied first. The folder is configured as scripts/tester.sh configures build/, with the options
#   given added; without targets, everything is built. The launcher goes around the compiler cache, if one is
#   set in the environment: the measure is that of a cold build.
#   JOBS  parallel jobs (default: the processors)
# The records stay in DOSSIER/mesures.tsv (processor seconds, wall seconds, output, one line per step).
set -euo pipefail
racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: $0 DOSSIER [options de cmake...] [-- cibles...]" >&2; exit 2; }
dossier=$(realpath -m "$1")
shift
options=()
cibles=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then
    shift
    cibles=("$@")
    break
  fi
  options+=("$1")
  shift
done

rm -rf "$dossier"
mkdir -p "$dossier"
mesures="$dossier/mesures.tsv"
: >"$mesures"
lanceur="$dossier/chronometre"
cat >"$lanceur" <<EOF
#!/usr/bin/env bash
# Runs one build step and appends its processor and wall seconds to $mesures.
debut=\$(date +%s.%N)
sortie=?
precedent=
for argument in "\$@"; do
  [ "\$precedent" = "-o" ] && sortie=\$argument
  precedent=\$argument
done
# The shell's own clock gives the user and system seconds of the step and of every process it starts; the step's
# own output goes where it would have gone.
exec 3>&2 4>&1
statut=0
secondes=\$( { TIMEFORMAT='%3U %3S'; time "\$@" 2>&3 >&4; } 2>&1 | awk '{ printf "%.3f", \$1 + \$2 }'; exit "\${PIPESTATUS[0]}") || statut=\$?
fin=\$(date +%s.%N)
printf '%s\t%s\t%s\n' "\$secondes" "\$(awk "BEGIN { printf \\"%.3f\\", \$fin - \$debut }")" "\${sortie#$dossier/}" >>"$mesures"
exit \$statut
EOF
chmod +x "$lanceur"

# The compiler cache of the environment would make the measure that of a warm build.
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
cmake -S "$racine" -B "$dossier" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_COMPILER_LAUNCHER="$lanceur" \
  -DCMAKE_C_COMPILER_LAUNCHER="$lanceur" -DCMAKE_CXX_LINKER_LAUNCHER="$lanceur" ${options[@]+"${options[@]}"} >/dev/null
debut=$(date +%s)
cmake --build "$dossier" --parallel "${JOBS:-$(nproc)}" ${cibles[@]+--target "${cibles[@]}"} >"$dossier/construction.log"
duree=$(($(date +%s) - debut))

# Per folder (the first two levels under tests/ and bench/, the first elsewhere): compilations and their seconds,
# links and theirs.
awk -F '\t' -v duree="$duree" '
  {
    n = split($3, p, "/")
    dossier = p[1]
    if ((p[1] == "tests" || p[1] == "bench") && n > 2) dossier = p[1] "/" p[2]
    if ($3 ~ /CMakeFiles\/[^\/]*\.dir\//) { unites[dossier]++; compilation[dossier] += $1; tc += $1; nc++ }
    else { liens[dossier]++; edition[dossier] += $1; te += $1; ne++ }
    vus[dossier] = 1
  }
  END {
    printf "%-28s %8s %10s %6s %10s\n", "dossier", "unités", "compil. s", "liens", "liens s"
    for (d in vus) printf "%-28s %8d %10.1f %6d %10.1f\n", d, unites[d], compilation[d], liens[d], edition[d] | "sort -k3 -n -r"
    close("sort -k3 -n -r")
    printf "%-28s %8d %10.1f %6d %10.1f\n", "total", nc, tc, ne, te
    printf "durée de la construction : %d s\n", duree
  }' "$mesures"
