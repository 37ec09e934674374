#!/usr/bin/env bash
# Serves a built site folder over HTTP and prints its address.
# usage: tools/web-serve.sh SITE_DIR [HOST] [PORT]
#   HOST 127.0.0.1 (default) is this computer only; 0.0.0.0 lets a phone on the same network in.
set -euo pipefail
site=${1:?site folder}
host=${2:-127.0.0.1}
port=${3:-8000}
[ -f "$site/index.html" ] || { echo "web-serve: no build in $site (run: make web)" >&2; exit 1; }
if [ "$host" = "0.0.0.0" ]; then
  echo "Serving $site on every network interface, port $port."
  echo "On a phone on the same network open http://<this computer's address>:$port/"
  addresses=$(hostname -I 2>/dev/null || true)
  [ -n "$addresses" ] && echo "(this computer's addresses: $addresses)"
else
  echo "Serving $site at http://$host:$port/"
fi
echo "Stop with Ctrl-C."
exec python3 "$(dirname "$0")/web-serve.py" "$site" "$host" "$port"
