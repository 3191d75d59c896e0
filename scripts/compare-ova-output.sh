#!/usr/bin/env bash
# Runs two builds of ova on the sample PC and on every machine file under tests/, with a set of
# command lines, and compares what each wrote (standard output, standard error, exit status) byte
# for byte. Usage: scripts/compare-ova-output.sh OLD_OVA NEW_OVA
set -uo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
  echo "usage: $0 OLD_OVA NEW_OVA" >&2
  exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

machines=(sample)
while IFS= read -r file; do machines+=("$PWD/$file"); done < <(find tests -name '*.pc' | sort)
command_lines=("" "/?" "C:" "c:" "D:" "N:" "A:" "/D" "/D=E" "/D=Q" "/X=CE" "/X=" "/Q" "C: D:")

run() {  # binary machine arguments... > transcript
  local binary=$1 machine=$2
  shift 2
  # shellcheck disable=SC2068
  (cd "$work" && OVAMETRIC_PC=$machine "$binary" $@ >"$work/out" 2>"$work/err" </dev/null)
  echo "status $?"
  cat "$work/out"
  echo "-- standard error"
  cat "$work/err"
}

runs=0
differ=0
for machine in "${machines[@]}"; do
  for arguments in "${command_lines[@]}"; do
    run "$old" "$machine" $arguments >"$work/old"
    run "$new" "$machine" $arguments >"$work/new"
    runs=$((runs + 1))
    if ! cmp -s "$work/old" "$work/new"; then
      differ=$((differ + 1))
      echo "DIFFERS: OVAMETRIC_PC=${machine#"$PWD"/} ova $arguments"
      diff <(od -c "$work/old") <(od -c "$work/new") | head -20
    fi
  done
done
echo "$runs runs on ${#machines[@]} machines, $differ differ"
[ "$differ" -eq 0 ]
