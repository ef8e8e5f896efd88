#!/usr/bin/env bash
# Installs, with apt-get, every Debian package listed in paquets-debian.txt that is not installed yet.
# Running it again installs nothing.
set -euo pipefail
ici=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mapfile -t paquets < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$ici/paquets-debian.txt" | grep -v '^$')

manquants=()
for p in "${paquets[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    manquants+=("$p")
  fi
done
[ ${#manquants[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installation des paquets manquants : ${manquants[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${manquants[@]}" >&2
