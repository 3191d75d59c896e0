# What the scripts that time ova against df share; sourced, with `batch` set by the caller.

# Microseconds for BATCH runs of a command.
batch_us() {
  local start end i
  start=$EPOCHREALTIME
  for ((i = 0; i < batch; i++)); do "$@" >/dev/null 2>&1 || true; done
  end=$EPOCHREALTIME
  echo $(( (${end/./} - ${start/./}) / batch ))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# The mount points of the drives `lister` (tests/host_drives) finds, in letter order, into the
# array `mounts`; the script's NAME ends the run when there are none.
read_drive_mounts() {
  local name=$1 lister=$2
  mapfile -t mounts < <("$lister" | cut -d' ' -f3-)
  [ ${#mounts[@]} -gt 0 ] || { echo "$name: no drives" >&2; exit 1; }
  echo "drives: ${#mounts[@]} (${mounts[*]})"
}
