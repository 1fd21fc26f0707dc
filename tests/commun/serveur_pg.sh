#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A throwaway PostgreSQL cluster for the tests and the benchmarks, in a
# folder of its own under /tmp, listening on a Unix socket in that folder and
# on a free loopback port. Nothing here needs a server already running.
#
# initdb refuses to run as root, and CI runs as root: the cluster then runs
# as the unprivileged user nobody.
#
# Usage:
#   serveur_pg.sh creer [PID]  makes, starts and fills a cluster; prints
#                              "FOLDER PORT". The database zentiro is empty;
#                              the role postgres may do anything (trust), the
#                              role mdp logs in only with its password
#                              "mdp-essai", the role sansdroit may not log in.
#                              Once process PID (the test that asked) is gone,
#                              however it ended, the cluster is destroyed.
#   serveur_pg.sh demarrer FOLDER | arreter FOLDER | detruire FOLDER
set -euo pipefail
# The server's programs, from the newest server installed: Debian puts each
# major version's under /usr/lib/postgresql/VERSION/bin (15 on Debian 12,
# 17 on Debian 13), and the package's build dependency brings the release's
# own. pg_config would name the client library's version, not the server's.
bin=$(ls -d /usr/lib/postgresql/*/bin/initdb 2>/dev/null | sort -V | tail -n 1)
bin=${bin%/initdb}
if [[ -z "$bin" ]]; then
    echo "serveur_pg.sh : aucun serveur PostgreSQL installé (/usr/lib/postgresql/*/bin/initdb)" >&2
    exit 1
fi

comme_serveur() {
    if [[ $(id -u) -eq 0 ]]; then
        runuser -u nobody -- "$@"
    else
        "$@"
    fi
}

demarrer() {
    comme_serveur "$bin/pg_ctl" -D "$1/donnees" -l "$1/journal" -w -t 30 start >/dev/null
}

arreter() {
    comme_serveur "$bin/pg_ctl" -D "$1/donnees" -m fast -w -t 30 stop >/dev/null 2>&1 || true
}

case "$1" in
creer)
    d=$(mktemp -d /tmp/zentiro-pg-XXXXXX)
    trap 'arreter "$d"; rm -rf "$d"' EXIT
    chmod 755 "$d"
    [[ $(id -u) -eq 0 ]] && chown nobody "$d"
    comme_serveur "$bin/initdb" -D "$d/donnees" -U postgres -A trust -E UTF8 --locale=C.UTF-8 \
        --no-sync >"$d/initdb.txt" 2>&1 || { cat "$d/initdb.txt" >&2; exit 1; }
    cat >"$d/donnees/pg_hba.conf" <<HBA
local all sansdroit reject
local all mdp scram-sha-256
host all mdp 127.0.0.1/32 scram-sha-256
local all all trust
host all all 127.0.0.1/32 trust
HBA
    # A port nobody listens on: the start fails on a taken one, and another
    # is tried.
    for _ in 1 2 3 4 5 6 7 8; do
        port=$((20000 + RANDOM % 30000))
        {
            echo "listen_addresses = '127.0.0.1'"
            echo "port = $port"
            echo "unix_socket_directories = '$d'"
            # Throwaway data: durability is not what these tests look at.
            echo "fsync = off"
            echo "full_page_writes = off"
            echo "max_connections = 40"
        } >"$d/donnees/postgresql.auto.conf"
        if demarrer "$d" 2>/dev/null; then
            "$bin/psql" -X -q -h "$d" -p "$port" -U postgres -d postgres -v ON_ERROR_STOP=1 <<SQL >/dev/null
CREATE DATABASE zentiro;
CREATE ROLE mdp LOGIN PASSWORD 'mdp-essai';
CREATE ROLE sansdroit LOGIN;
SQL
            trap - EXIT
            # A test that crashes runs no clean-up of its own: this watch,
            # cut off from the caller's output, does it.
            if [[ -n "${2:-}" ]]; then
                (
                    while kill -0 "$2" 2>/dev/null; do sleep 1; done
                    arreter "$d"
                    rm -rf "$d"
                ) </dev/null >/dev/null 2>&1 &
            fi
            echo "$d $port"
            exit 0
        fi
    done
    echo "serveur_pg.sh : aucun port libre trouvé" >&2
    cat "$d/journal" >&2 || true
    exit 1
    ;;
demarrer) demarrer "$2" ;;
arreter) arreter "$2" ;;
detruire)
    arreter "$2"
    rm -rf "$2"
    ;;
*)
    echo "usage : serveur_pg.sh creer | demarrer|arreter|detruire DOSSIER" >&2
    exit 2
    ;;
esac
