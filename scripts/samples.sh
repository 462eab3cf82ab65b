# The sample networks of examples/ and how a run of one is set up; sourced by scripts/start.sh
# and the sample run tests (bash). A sample NAME is examples/NAME.kova ("grid" is the 10 x 10
# grid, examples/grid10x10.kova); examples/NAME.workspace/, when it exists, holds files the
# sample needs in the workspace (settings the workbench keeps there, not in the network file).

kova_sample_list() {
  cat <<'LIST'
crossroads        signalised four-arm crossroads with detectors (the default)
grid              10 x 10 street grid with fixed-time signals
crosswalk         signalised crosswalk with pedestrians, a bus stop and its riders (pedestrian model)
toll-plaza        toll plaza of four lanes, manual and ETC (toll station model)
roadside-parking  street with six roadside stalls (parking model)
junction          the crossroads with a junction evaluated every 30 s (junction model)
road-work         the crossroads with a road-work zone closing one lane (road-work-zone model)
emissions         the crossroads with an emissions evaluation area (emissions model)
LIST
}

# The shipped file of the sample NAME; fails for an unknown name.
kova_sample_file() {
  local root="$1" name="$2"
  [ "$name" = grid ] && name=grid10x10
  if ! kova_sample_list | awk '{print $1}' | grep -qx -- "$2" || [ ! -f "$root/examples/$name.kova" ]; then
    return 1
  fi
  echo "$root/examples/$name.kova"
}

# Copies the sample NAME into SCRATCH (its network file) and SCRATCH/workspace (what it needs
# there); prints the copy's path. ROOT is the checkout, BUILD the build folder: the handbooks it
# rendered go into the workspace's documents folder (Doc/), where the help menu looks for them.
kova_prepare_sample() {
  local root="$1" build="$2" name="$3" scratch="$4" shipped
  shipped="$(kova_sample_file "$root" "$name")" || return 1
  mkdir -p "$scratch/workspace/Doc"
  cp "$shipped" "$scratch/"
  local extras="$root/examples/${name}.workspace"
  if [ -d "$extras" ]; then
    cp -R "$extras/." "$scratch/workspace/"
  fi
  if compgen -G "$build/bin/Doc/*.pdf" >/dev/null; then
    cp "$build"/bin/Doc/*.pdf "$scratch/workspace/Doc/"
  fi
  echo "$scratch/$(basename "$shipped")"
}
