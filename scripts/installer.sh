#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, with apt-get, whichever packages of the lists given are missing.
# Without a list, paquets-jeu.txt beside this script: what building and
# playing need, without the recommended packages. --tests adds
# paquets-tests.txt, what the tests add, with the recommended packages as
# the tests have always been run; --paquet adds what debian/control asks to
# build the package (apt-get build-dep).
#
# The lists hold one package per line, # for comments:
#   paquet                  always
#   a | b                   whichever is installed, or else the first whose
#                           install removes nothing from this machine
#   debian>=13 paquet       only on those releases (also <= and =); the
#                           release is VERSION_ID of /etc/os-release, and a
#                           testing or unstable machine counts as the newest
#
# apt is asked first (a simulation): if the install would remove or
# downgrade a package, nothing is installed and one line says what and why.
set -euo pipefail
ici="$(cd "$(dirname "$0")" && pwd)"
racine="$(cd "$ici/.." && pwd)"
export LC_ALL=C DEBIAN_FRONTEND=noninteractive

listes=()
paquet_source=0
tests=0
recommandes=(--no-install-recommends)
for argument in "$@"; do
  case "$argument" in
    --paquet) paquet_source=1 ;;
    --tests) tests=1 ;;
    *) listes+=("$argument") ;;
  esac
done
((${#listes[@]})) || listes=("$ici/paquets-jeu.txt")
if ((tests)); then
  listes+=("$ici/paquets-tests.txt")
  recommandes=()
fi

sudo_=""
[[ $(id -u) -ne 0 ]] && sudo_="sudo"

version_id="$(. /etc/os-release && echo "${VERSION_ID:-}")"
[[ "$version_id" =~ ^[0-9]+$ ]] || version_id=9999

installe() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"
}

a_jour=0
mettre_a_jour() {
  ((a_jour)) && return
  $sudo_ apt-get update -qq
  a_jour=1
}

# What a simulated apt-get command would remove or downgrade, one package a
# line.
pertes() {
  local sortie
  sortie="$(apt-get -s "$@" 2>&1)" || { printf '%s\n' "$sortie" >&2; return 1; }
  printf '%s\n' "$sortie" | awk '
    /^Remv / { print $2 }
    /^Inst / && $3 ~ /^\[/ {
      # "Inst p [installed] (candidate ...)": a downgrade when the candidate
      # sorts before the installed version.
      installee = substr($3, 2, length($3) - 2); candidate = substr($4, 2)
      if (system("dpkg --compare-versions " candidate " lt " installee) == 0) print $2
    }'
}

# Stops, with one line, when the simulated command would take anything away.
# The packages asked that bring the loss are named when each alone does.
verifier() {
  local pris causes=() paquet
  pris="$(pertes "$@")" || exit 1
  [[ -z "$pris" ]] && return
  if [[ "$1" == install ]]; then
    for paquet in "${@:2}"; do
      [[ "$paquet" == -* ]] && continue
      [[ -n "$(pertes install "${recommandes[@]}" "$paquet" 2>/dev/null)" ]] && causes+=("$paquet")
    done
  else
    causes=("les dépendances de construction de debian/control")
  fi
  echo "Zentiro : rien n'est installé : installer ${causes[*]:-ces paquets ensemble}" \
       "enlèverait ou rétrograderait $(echo $pris)." >&2
  exit 1
}

manquants=()
while read -r ligne; do
  ligne="${ligne%%#*}"
  read -r -a mots <<<"$ligne" || true
  ((${#mots[@]})) || continue
  if [[ "${mots[0]}" =~ ^debian(\>=|\<=|=)([0-9]+)$ ]]; then
    case "${BASH_REMATCH[1]}" in
      '>=') ((version_id >= BASH_REMATCH[2])) || continue ;;
      '<=') ((version_id <= BASH_REMATCH[2])) || continue ;;
      '=') ((version_id == BASH_REMATCH[2])) || continue ;;
    esac
    mots=("${mots[@]:1}")
  fi
  choix=()
  for mot in "${mots[@]}"; do
    [[ "$mot" == "|" ]] || choix+=("$mot")
  done
  deja=0
  for paquet in "${choix[@]}"; do
    if installe "$paquet"; then deja=1; break; fi
  done
  ((deja)) && continue
  if ((${#choix[@]} == 1)); then
    manquants+=("${choix[0]}")
    continue
  fi
  mettre_a_jour
  retenu="${choix[0]}"
  for paquet in "${choix[@]}"; do
    if [[ -z "$(pertes install "${recommandes[@]}" "$paquet" 2>/dev/null)" ]]; then
      retenu="$paquet"
      break
    fi
  done
  manquants+=("$retenu")
done <<<"$(cat "${listes[@]}")"

if ((${#manquants[@]})); then
  mettre_a_jour
  verifier install "${recommandes[@]}" "${manquants[@]}"
  echo "Installation de : ${manquants[*]}"
  $sudo_ apt-get install -y -qq "${recommandes[@]}" "${manquants[@]}"
fi

if ((paquet_source)); then
  # build-dep with nothing missing installs nothing: ask it only when
  # dpkg-checkbuilddeps finds something missing.
  if ! command -v dpkg-checkbuilddeps >/dev/null ||
     ! (cd "$racine" && dpkg-checkbuilddeps >/dev/null 2>&1); then
    mettre_a_jour
    verifier build-dep "${recommandes[@]}" "$racine"
    echo "Installation de ce que demande debian/control"
    $sudo_ apt-get build-dep -y -qq "${recommandes[@]}" "$racine"
  fi
fi
