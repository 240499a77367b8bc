#!/bin/sh
# Renders review sheets of every sprite folder into build/contact/ (run from the repository root after
# building rambash_contact_sheet). Look at the PNGs; they show what SDL2_image makes of the SVGs.
set -e
BIN=${BIN:-build/debug/tools/contact_sheet/rambash_contact_sheet}
OUT=${OUT:-build/contact}
S=assets/sprites
mkdir -p "$OUT"
for d in "$S"/*/; do
  name=$(basename "$d")
  "$BIN" grid "$OUT/$name.png" --cell 200 --cols 6 "$d" > "$OUT/$name.txt"
done
# Assembled cars: every car with each upgrade level, drawn in game order at 2x.
for v in 0 1 2 3; do
  layers=""
  for n in 0 1 2 3 4; do
    x=$((20 + n * 300))
    for part in wheels_$v car${n}_body back_bumper_$v front_bumper_$v engine_$v; do
      layers="$layers $S/cars/$part.svg@$x,20,280,200"
    done
  done
  "$BIN" compose "$OUT/assembled_$v.png" 1520x240 --bg 3a3d45 $layers
done
# A battle scene mock-up per theme at game scale (100 px = 1 unit): floor, wall ring, obstacles, cars.
A=$S/arena
for t in 0 1 2; do
  car="$S/cars/wheels_2.svg@1000,560,140,100,-30 $S/cars/car$t""_body.svg@1000,560,140,100,-30"
  car="$car $S/cars/back_bumper_1.svg@1000,560,140,100,-30 $S/cars/front_bumper_2.svg@1000,560,140,100,-30"
  car="$car $S/cars/engine_3.svg@1000,560,140,100,-30 $S/cars/shield_defence.svg@980,540,180,140,-30"
  ai="$S/ai/ai$t""_body.svg@1200,480,140,100,160,ff3030 $S/ai/ai3_body.svg@700,700,140,100,45,ff3030"
  ai="$ai $S/cars/health_bar_back.svg@1020,540,100,14 $S/cars/health_bar_fill.svg@1020,540,70,14,0,44dd55"
  obs="$A/crate.svg@800,480,100,100 $A/concrete_block.svg@1100,800,200,60 $A/tire_stack.svg@1400,380,80,80"
  obs="$obs $A/barrel.svg@1500,650,60,60 $A/jump_ramp.svg@650,900,160,100 $A/jump_arrows.svg@655,925,100,50"
  obs="$obs $S/powerups/nitro.svg@1300,900,60,60 $S/effects/hit_spark.svg@1180,600,80,80"
  "$BIN" compose "$OUT/battle_$t.png" 1800x1000 --bg 000000 "$A/floor_$t.svg@-400,-250,2600,1500" \
    "$A/boundary_$t.svg@200,100,1400,800" $obs $car $ai
done
