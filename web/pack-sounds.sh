#!/usr/bin/env bash
# Encodes the generated WAV sounds as Ogg Vorbis for the page: music and effects into the
# first package, the voices into their own, which the page fetches after the title shows.
#   pack-sounds.sh AUDIO_DIR MAIN_OUT VOICES_OUT
set -euo pipefail
audio=$1 main=$2 voices=$3
rm -rf "$main" "$voices"
encode() {  # FOLDER OUT QUALITY
  mkdir -p "$2/$1"
  local wav pids=()
  for wav in "$audio/$1"/*.wav; do
    oggenc --quiet --quality "$3" -o "$2/$1/$(basename "$wav" .wav).ogg" "$wav" &
    pids+=($!)
  done
  local pid
  for pid in "${pids[@]}"; do wait "$pid"; done
}
# Voices and effects are short and speech-like: a lower quality keeps them clear.
encode BGM "$main/Audio" 2
encode SE "$main/Audio" 2
encode CV "$voices/Audio" 1
