#!/usr/bin/env bash
# Installs what is missing, builds the browser page and serves it on 127.0.0.1 (port 8080,
# or the first argument) with the page's own small static server (Node.js, already there
# for the compiler; nothing to install). Open the address it prints.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
exec node platform/web/serve.mjs build-web/page "${1:-8080}"
