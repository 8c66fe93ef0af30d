#!/usr/bin/env bash
# Synthesises the game's sound effects and its music track with sox into assets/audio/*.ogg.
# Nothing is recorded or downloaded: every sound is tones, noise and envelopes. The files are
# committed; run this again after changing a recipe (needs Debian's sox).
#   tools/make_sounds.sh [OUT_DIR]
set -euo pipefail

out="${1:-$(dirname "$0")/../assets/audio}"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

rate=22050
# Mono, 22 kHz, low Vorbis quality: small files that still sound clean on a phone speaker.
enc() { local in="$1" out="$2"; shift 2; sox "$in" -r "$rate" -c 1 -C 2 "$out" "$@"; }

# money_pick: a bright coin blip (two quick partials). The game raises its pitch along a pile.
enc -n "$out/money_pick.ogg" synth 0.09 sine 1320 sine 1980 remix - fade q 0.002 0.09 0.07 gain -4
# money_land: a soft paper slap, a short burst of filtered noise.
enc -n "$out/money_land.ogg" synth 0.07 pinknoise lowpass 2600 fade q 0.002 0.07 0.06 gain -6
# box_pick: a hollow cardboard thump going up.
enc -n "$out/box_pick.ogg" synth 0.12 sine 180-320 fade q 0.004 0.12 0.09 overdrive 4 gain -5
# box_put: the same thump going down, heavier.
enc -n "$out/box_put.ogg" synth 0.14 sine 260-120 fade q 0.003 0.14 0.11 overdrive 6 gain -5
# pay_tick: a tiny click for each coin paid into a patch.
enc -n "$out/pay_tick.ogg" synth 0.035 square 2200 fade q 0.001 0.035 0.03 gain -16
# bought: a rising major arpeggio with a sparkle.
for n in 523 659 784 1047; do
  sox -n -r "$rate" -c 1 "$tmp/b$n.wav" synth 0.12 sine "$n" fade q 0.005 0.12 0.08
done
sox "$tmp/b523.wav" "$tmp/b659.wav" "$tmp/b784.wav" "$tmp/b1047.wav" "$tmp/bought.wav"
enc "$tmp/bought.wav" "$out/bought.ogg" pad 0 0.2 gain -8 reverb 30 gain -n -4
# zone_activated: a two-note chime (fifth up).
sox -n -r "$rate" -c 1 "$tmp/z1.wav" synth 0.14 sine 660 sine 1320 remix - fade q 0.004 0.14 0.1
sox -n -r "$rate" -c 1 "$tmp/z2.wav" synth 0.3 sine 990 sine 1980 remix - fade q 0.004 0.3 0.25
sox "$tmp/z1.wav" "$tmp/z2.wav" "$tmp/zone.wav"
enc "$tmp/zone.wav" "$out/zone_activated.ogg" gain -8 reverb 25 gain -n -5
# ui_tap: a short soft click.
enc -n "$out/ui_tap.ogg" synth 0.04 sine 900-600 fade q 0.001 0.04 0.035 gain -6
# car_engine: a seamless idle loop (low saw with a slow wobble).
enc -n "$out/car_engine.ogg" synth 1.0 sawtooth 55 sine 110 remix - gain -10 lowpass 600 tremolo 12 60 gain -n -8
# car_horn: two detuned square tones, a short honk.
enc -n "$out/car_horn.ogg" synth 0.35 square 370 square 440 remix - gain -8 lowpass 2500 fade q 0.01 0.35 0.05 gain -n -6
# pump_fill: a running pump and fuel flowing, a seamless loop.
sox -n -r "$rate" -c 1 "$tmp/flow.wav" synth 1.0 brownnoise gain -8 lowpass 900
sox -n -r "$rate" -c 1 "$tmp/motor.wav" synth 1.0 sine 140 tremolo 30 40 gain -14
sox -m "$tmp/flow.wav" "$tmp/motor.wav" "$tmp/pump.wav"
enc "$tmp/pump.wav" "$out/pump_fill.ogg" gain -n -6
# truck_arrive: a big engine rolling in and air brakes hissing.
sox -n -r "$rate" -c 1 "$tmp/truck.wav" synth 1.2 sawtooth 40-70 sine 80-120 remix - gain -10 lowpass 500 fade q 0.3 1.2 0.3
sox -n -r "$rate" -c 1 "$tmp/hiss.wav" synth 0.5 whitenoise gain -8 highpass 3000 fade q 0.01 0.5 0.4 gain -10
sox "$tmp/truck.wav" "$tmp/hiss.wav" "$tmp/truck_all.wav"
enc "$tmp/truck_all.wav" "$out/truck_arrive.ogg" gain -n -3

# music_station: a calm 16-bar loop of soft chords and a plucked bass, 92 bpm.
beat=0.652  # seconds per beat
bar=2.608   # four beats
chord() {  # name, three notes (Hz), bass (Hz)
  sox -n -r "$rate" -c 1 "$tmp/pad_$1.wav" synth "$bar" \
    sine "$2" sine "$3" sine "$4" remix - fade q 0.25 "$bar" 0.6 gain -14
  sox -n -r "$rate" -c 1 "$tmp/bass_$1.wav" synth "$beat" pluck "$5" fade q 0.005 "$beat" 0.3 gain -8
  sox "$tmp/bass_$1.wav" "$tmp/bass_$1.wav" "$tmp/bass_$1.wav" "$tmp/bass_$1.wav" "$tmp/bass4_$1.wav"
  sox -m "$tmp/pad_$1.wav" "$tmp/bass4_$1.wav" "$tmp/bar_$1.wav"
}
chord C 261.6 329.6 392.0 65.4
chord A 220.0 261.6 329.6 55.0
chord F 174.6 220.0 261.6 43.7
chord G 196.0 246.9 293.7 49.0
sox "$tmp/bar_C.wav" "$tmp/bar_A.wav" "$tmp/bar_F.wav" "$tmp/bar_G.wav" "$tmp/phrase.wav"
sox "$tmp/phrase.wav" "$tmp/phrase.wav" "$tmp/music.wav"
enc "$tmp/music.wav" "$out/music_station.ogg" gain -8 reverb 40 gain -n -6

ls -l "$out"
