#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game started on a server named by a host name whose resolver never
# answers: it stops within its 5 s allowance with one line, where libpq's
# own lookup (psql here, the game before) waits for the system's timeouts.
# The silent DNS runs in network and mount namespaces of the test's own: a
# UDP socket on port 53 that reads and never replies, named by a private
# resolv.conf. Needs root (or user namespaces); skipped otherwise.
# Usage: resolveur_muet.sh GAME RUN_DIR
set -euo pipefail
[[ -n "${TRACE:-}" ]] && set -x
jeu=$(realpath "$1")
run=$2
if ! unshare -r -n -m true 2>/dev/null && ! { [[ $(id -u) == 0 ]] && unshare -n -m true 2>/dev/null; }; then
    echo "espaces de noms indisponibles : test sauté"
    exit 77
fi
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
cp -a "$run/." "$T/"
rm -f "$T/ClassementDesJoueurs.db"
echo "nameserver 127.0.0.1" >"$T/resolv.conf"

# Inside: loopback up, the silent DNS, the private resolv.conf, then the
# command (one shell text); prints its status and its time in ms.
dedans() {
    ip link set lo up
    python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 53))
sys.stdout.write("prêt\n"); sys.stdout.flush()
while True: s.recv(4096)
' >"$T/dns.txt" &
    for _ in $(seq 50); do [[ -s "$T/dns.txt" ]] && break; sleep 0.1; done
    mount --bind "$T/resolv.conf" /etc/resolv.conf
    debut=$(date +%s%N)
    statut=0
    eval "$1" || statut=$?
    echo "$statut $((($(date +%s%N) - debut) / 1000000))"
    kill $! 2>/dev/null || true
}
export -f dedans
export T

connexion="host=scores.ne-repond-pas.lan dbname=zentiro user=joueur"
read -r statut ms < <(cd "$T" && ZENTIRO_CLASSEMENT="$connexion" QT_QPA_PLATFORM=offscreen \
    SDL_AUDIODRIVER=dummy jeu="$jeu" unshare -n -m bash -c \
    'dedans "timeout 30 \"\$jeu\" 2>\"\$T/erreurs.txt\" >/dev/null"')
echo "jeu : statut $statut en $ms ms, stderr « $(cat "$T/erreurs.txt") »"
[[ $statut == 1 ]] || { echo "ÉCHEC : statut $statut au lieu de 1" >&2; exit 1; }
((ms < 6000)) || { echo "ÉCHEC : $ms ms avant l'arrêt" >&2; exit 1; }
[[ $(grep -c '^Zentiro' "$T/erreurs.txt") == 1 ]] && grep -q "pas de réponse du résolveur de noms pour scores.ne-repond-pas.lan" "$T/erreurs.txt" ||
    { echo "ÉCHEC : stderr « $(cat "$T/erreurs.txt") »" >&2; exit 1; }

# For the record, libpq's own lookup under the same resolver.
if command -v psql >/dev/null; then
    read -r statut ms < <(c="$connexion connect_timeout=5" unshare -n -m bash -c \
        'dedans "timeout 30 psql \"\$c\" -X -c \"SELECT 1\" >/dev/null 2>&1"')
    echo "libpq seule (psql, connect_timeout=5) : statut $statut en $ms ms"
fi
