#!/usr/bin/env bash
# Runs a command with a throw-away PostgreSQL server: a new cluster in a temporary folder,
# listening on 127.0.0.1 only, on the first free port from 55432 on, with its socket in that
# folder (so it never meets another server of the machine) and a random password.
# PGHOST, PGPORT, PGUSER and PGPASSWORD are exported for the command; the server and its
# folder are removed afterwards. Usage: scripts/with-postgres.sh <command> [args...]
set -euo pipefail

pgbin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
if [ -z "$pgbin" ]; then
  echo "with-postgres: no PostgreSQL server installed" >&2
  exit 1
fi

tmp="$(mktemp -d /tmp/kova-pg.XXXXXX)"
chmod 700 "$tmp"
runas=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres:postgres "$tmp"
  runas=(runuser -u postgres --)
fi
password="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
( umask 077; printf '%s\n' "$password" > "$tmp/pwfile" )
[ "$(id -u)" -eq 0 ] && chown postgres:postgres "$tmp/pwfile"

cleanup() {
  "${runas[@]}" "$pgbin/pg_ctl" -D "$tmp/data" -m immediate stop > /dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap cleanup EXIT

"${runas[@]}" "$pgbin/initdb" -D "$tmp/data" -U postgres --pwfile="$tmp/pwfile" \
  -A scram-sha-256 -E UTF8 --locale=C.UTF-8 > "$tmp/initdb.log" 2>&1 || { cat "$tmp/initdb.log" >&2; exit 1; }
rm -f "$tmp/pwfile"

port=""
for candidate in $(seq 55432 55631); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2> /dev/null; then
    continue  # taken
  fi
  if "${runas[@]}" "$pgbin/pg_ctl" -D "$tmp/data" -l "$tmp/server.log" -w -t 60 \
       -o "-p $candidate -h 127.0.0.1 -k $tmp -c fsync=off -c synchronous_commit=off -c max_connections=200" \
       start > /dev/null 2>&1; then
    port="$candidate"
    break
  fi
done
if [ -z "$port" ]; then
  echo "with-postgres: could not start a server" >&2
  cat "$tmp/server.log" >&2 || true
  exit 1
fi

export PGHOST=127.0.0.1 PGPORT="$port" PGUSER=postgres PGPASSWORD="$password"
unset PGDATABASE PGSERVICE PGSYSCONFDIR
status=0
"$@" || status=$?
exit $status
