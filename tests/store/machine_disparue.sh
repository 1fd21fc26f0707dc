#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A machine that vanishes: four games of one machine's role (CONNECTION
# LIMIT 4, as the docs set it up) at the title, connected to the server over
# a link that is then removed, and the games killed behind it, so that no
# end of connection ever reaches the server. With the docs' server settings
# (TCP keepalives, client_connection_check_interval) the four sessions are
# gone within a minute, and the machine, its link back, starts a game again.
# The server and the machine each run in a network namespace of the test's
# own, joined by a veth pair: nothing of the host's network is touched.
# Needs root and ip(8); skipped otherwise.
# Usage: machine_disparue.sh SOURCE_DIR GAME RUN_DIR
set -euo pipefail
[[ -n "${TRACE:-}" ]] && set -x
src=$1
jeu=$(realpath "$2")
run=$3
if [[ $(id -u) != 0 ]] || ! command -v ip >/dev/null || ! command -v nsenter >/dev/null ||
    ! unshare -n true 2>/dev/null; then
    echo "root, ip, nsenter et les espaces de noms réseau nécessaires : test sauté"
    exit 77
fi
echouer() { echo "ÉCHEC : $*" >&2; exit 1; }

T=$(mktemp -d)
pids=()
nettoyer() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    [[ -n "${dossier:-}" ]] && bash "$src/tests/commun/serveur_pg.sh" detruire "$dossier"
    rm -rf "$T"
}
trap nettoyer EXIT
read -r dossier port < <(bash "$src/tests/commun/serveur_pg.sh" creer $$)
sql() { psql "host=$dossier port=$port dbname=zentiro user=postgres" -X -qAt -v ON_ERROR_STOP=1 "$@"; }

# Two namespaces, each held by a process of its own.
unshare -n sleep 600 &
serveur_ns=$!
pids+=("$serveur_ns")
unshare -n sleep 600 &
poste_ns=$!
pids+=("$poste_ns")
for _ in $(seq 50); do
    [[ $(readlink /proc/$serveur_ns/ns/net) != "$(readlink /proc/self/ns/net)" &&
       $(readlink /proc/$poste_ns/ns/net) != "$(readlink /proc/self/ns/net)" ]] && break
    sleep 0.05
done
dans() { local p=$1; shift; nsenter -t "$p" -n "$@"; }
lien() {
    ip link add zs$$ netns "$serveur_ns" type veth peer name zp$$ netns "$poste_ns"
    dans "$serveur_ns" ip addr add 10.99.28.1/24 dev zs$$
    dans "$poste_ns" ip addr add 10.99.28.2/24 dev zp$$
    dans "$serveur_ns" ip link set zs$$ up
    dans "$poste_ns" ip link set zp$$ up
}
dans "$serveur_ns" ip link set lo up
dans "$poste_ns" ip link set lo up
# A machine without veth pairs (a container without the module) cannot hold
# the test.
if ! lien 2>"$T/lien.txt"; then
    echo "pas de paire veth possible ($(head -n 1 "$T/lien.txt")) : test sauté"
    exit 77
fi

# The server moves into its namespace, with the docs' settings.
bash "$src/tests/commun/serveur_pg.sh" arreter "$dossier"
{
    echo "listen_addresses = '10.99.28.1'"
    echo "tcp_keepalives_idle = 10"
    echo "tcp_keepalives_interval = 5"
    echo "tcp_keepalives_count = 3"
    echo "tcp_user_timeout = 25000"
    echo "client_connection_check_interval = 5000"
} >>"$dossier/donnees/postgresql.auto.conf"
echo "host all all 10.99.28.0/24 trust" >>"$dossier/donnees/pg_hba.conf"
dans "$serveur_ns" bash "$src/tests/commun/serveur_pg.sh" demarrer "$dossier"
sql -c "CREATE ROLE joueur NOLOGIN; CREATE ROLE poste01 LOGIN IN ROLE joueur CONNECTION LIMIT 4"
sql -v joueur=joueur -f "$src/scripts/assets/classement_serveur.sql"

cp -a "$run/." "$T/"
rm -f "$T/ClassementDesJoueurs.db"
mkdir -m 700 "$T/execution"
lancer() {
    (cd "$T" && exec nsenter -t "$poste_ns" -n env \
        ZENTIRO_CLASSEMENT="host=10.99.28.1 port=$port dbname=zentiro user=poste01" \
 XDG_RUNTIME_DIR="$T/execution" \
        QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$jeu" >/dev/null 2>>"$T/erreurs.txt") &
    pids+=("$!")
}
sessions() { sql -c "SELECT count(*) FROM pg_stat_activity WHERE usename = 'poste01'"; }
attendre_sessions() {
    for _ in $(seq 150); do [[ $(sessions) == "$1" ]] && return 0; sleep 0.1; done
    echouer "$(sessions) session(s) de poste01 au lieu de $1 ; $(cat "$T/erreurs.txt")"
}
jeux=()
for i in 1 2 3 4; do lancer; jeux+=("${pids[-1]}"); done
attendre_sessions 4

# The link goes, then the games: their ends of connection go nowhere.
dans "$poste_ns" ip link del zp$$
for p in "${jeux[@]}"; do kill -9 "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
debut=$SECONDS
while (($(sessions) > 0 && SECONDS - debut < 90)); do sleep 1; done
reste=$(sessions)
echo "sessions de la machine disparue : $reste après $((SECONDS - debut)) s"
[[ $reste == 0 ]] || echouer "$reste session(s) encore là après $((SECONDS - debut)) s"
((SECONDS - debut <= 60)) || echouer "sessions parties en $((SECONDS - debut)) s, plus d'une minute"

# The machine back: a game starts and connects.
lien
: >"$T/erreurs.txt"
lancer
attendre_sessions 1
[[ ! -s "$T/erreurs.txt" ]] || echouer "le jeu suivant : $(cat "$T/erreurs.txt")"
echo "machine disparue : sessions fermées par le serveur, la machine rejoue"
