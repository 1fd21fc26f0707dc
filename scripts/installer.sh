#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, with apt-get, whichever of the packages listed in a file (one per
# line, # for comments) are missing: by default paquets.txt beside this script.
set -euo pipefail
ici="$(cd "$(dirname "$0")" && pwd)"
liste="${1:-$ici/paquets.txt}"
manquants=()
while read -r paquet; do
  [[ -z "$paquet" || "$paquet" == \#* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$paquet" 2>/dev/null | grep -q "ok installed"; then
    manquants+=("$paquet")
  fi
done < "$liste"
if ((${#manquants[@]})); then
  echo "Installation de : ${manquants[*]}"
  sudo_=""
  [[ $(id -u) -ne 0 ]] && sudo_="sudo"
  $sudo_ apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_ apt-get install -y -qq "${manquants[@]}"
fi
