#!/usr/bin/env bash
# Installs, with apt-get, every Debian package listed in paquets-debian.txt that is not installed yet.
# Running it again installs nothing.
set -euo pipefail
ici=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mapfile -t paquets < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$ici/paquets-debian.txt" | grep -v '^$')

# One query for the whole list (one per package takes seconds on a busy machine); a package dpkg has never heard
# of is only named on its error output, and makes it fail.
declare -A installes=()
while read -r nom etat; do
  if [[ $etat == ii* ]]; then installes[$nom]=1; fi
done < <(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${paquets[@]}" 2>/dev/null || true)
manquants=()
for p in "${paquets[@]}"; do
  [ "${installes[$p]+oui}" ] || manquants+=("$p")
done
[ ${#manquants[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installation des paquets manquants : ${manquants[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${manquants[@]}" >&2
