#!/bin/sh
# Runs one script-runner script headless in a data folder of its own, removed afterwards.
#   run_script.sh SHRINE SCRIPT [SCENE] [SCREENSHOT_DIR]
set -eu
shrine=$1
script=$2
scene=${3:-LoginScene}
shots=${4:-.}
data=$(mktemp -d "${TMPDIR:-/tmp}/shrine-script.XXXXXX")
trap 'rm -rf "$data"' EXIT
"$shrine" --headless --scene "$scene" --script "$script" --data-dir "$data" --screenshots "$shots"
