#!/usr/bin/env bash
# Installs, with apt-get, whichever of the packages in paquets.txt are missing.
set -euo pipefail
ici="$(cd "$(dirname "$0")" && pwd)"
manquants=()
while read -r paquet; do
  [[ -z "$paquet" || "$paquet" == \#* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$paquet" 2>/dev/null | grep -q "ok installed"; then
    manquants+=("$paquet")
  fi
done < "$ici/paquets.txt"
if ((${#manquants[@]})); then
  echo "Installation de : ${manquants[*]}"
  sudo_=""
  [[ $(id -u) -ne 0 ]] && sudo_="sudo"
  $sudo_ apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_ apt-get install -y -qq "${manquants[@]}"
fi
