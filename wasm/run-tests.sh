#!/usr/bin/env bash
# Runs the package's tests as a user would meet the package: packs it,
# installs the tarball into a temporary folder without the network, and runs
# the tests there with Node's test runner. The native tool gives the expected
# results. Usage: run-tests.sh PACKAGE_DIR NATIVE_ESSLC
set -euo pipefail
package_dir=$(realpath "$1")
tool=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# npm keeps its cache in the temporary folder too.
export npm_config_cache="$work/npm-cache" npm_config_update_notifier=false

tarball=$(cd "$work" && npm pack --silent "$package_dir" | tail -n 1)
mkdir "$work/project"
cd "$work/project"
echo '{ "name": "esslc-package-test", "private": true }' > package.json
npm install --offline --no-audit --no-fund --silent "$work/$tarball"
cp "$here"/test/*.test.js .

echo "== $(node --version): testing $tarball"
ESSLC_TOOL="$tool" ESSLC_EXAMPLES="$here/../examples" node --test ./*.test.js
