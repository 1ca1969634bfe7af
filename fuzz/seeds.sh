#!/usr/bin/env bash
# Writes the seed inputs of every fuzz target, one folder each, from valid files the data tool
# writes: the demo installation's own files, its format writers' output and its samples.
#   seeds.sh <data tool> <demo installation (verdant-data --quick)> <seeds folder>
set -euo pipefail
tool=$1 demo=$2 out=$3
program=$demo/verdant data=$demo/verdant/DATA
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" samples "$work/samples"

# seed <target> <file>...: the files become the target's seeds.
seed() {
  local target=$1
  shift
  mkdir -p "$out/$target"
  cp "$@" "$out/$target/"
}

seed settings "$program/verdant.ini"
seed options "$program/SYSOPTS.CFG"
seed warnings "$program/WARNINGS.TXT"
seed gametext "$data/GOLFTXT.ENG" "$data/GOLFTXT.GER"
seed textfile "$program/WARNINGS.TXT" "$demo/cd/cdinsert.txt"
seed typewriter "$data/TYPEDEMO.ENG" "$data/TYPEDEMO.FRE"
seed speech "$data/TDWELENG.RAW" "$data/TYPEDEMO.RAW"
seed commentary_script "$data/SHOTPREP.ENG" "$data/RESULT.GER"
# The commentary's index and bank, one after the other: French's, most of its samples silent.
cat "$program/SFX/DSIDXFRE.22A" "$program/SFX/DSFX_FRE.22A" >"$work/commentary_fre"
seed commentary_bank "$work/commentary_fre"
seed commentary_hole_info "$program/course01/GENERAL/HOLE01.CIF" "$program/course01/GENERAL/HOLE07.CIF"
seed commentary_state "$work/samples/STATE.CMT"
seed effects "$program/SFX/PHYSICAL.22C"
seed font "$data/SMALLFNT.ADF" "$data/FUT05.ADF"
seed cursor "$data/CURSOR1.P24" "$data/CURXHAIR.P24"
seed logo "$data/CORVAN.TGA"
seed calibration "$data/CALIB_BD.P24" "$data/CAL_MSE1.P24"
seed tga "$work"/samples/*.TGA "$work/samples/PLAIN.P24" "$data/NOTCH.TGA"
seed qgb "$work"/samples/{STILL,ALPHA,LEVEL}.QGB "$data/RADB0011.QGB"
seed qgb_strip "$work/samples/STRIP.QGB" "$data/STRK0011.QGB"
seed flag "$data/FLAGTOP.QGB" "$work/samples/STRIP.QGB"
seed divots "$program/course01/GENERAL/divot01.grp"
seed anm "$work/samples/STRIP.ANM"
seed pcx "$work/samples/PICTURE.PCX" "$data/VERDANT.PCX"
seed jpeg "$work/samples/SMALL.JPG" "$work/samples/PHOTO.JPG"
seed jpeg_strip "$work/samples/PHOTO.JPG"
seed ground "$data/HOLE00.LND" "$work/samples/GROUND.LND"
seed area_list "$data/HOLE00.BRD" "$work/samples/AREAS.BRD"
seed materials "$program/course01/GENERAL/MATTER.TXT"
seed object_list "$data/COLL00.LST" "$program/course01/GENERAL/COLL01.LST" "$work/samples/OBJECTS.LST"
seed hidden_list "$data/COLL00.HDN" "$work/samples/HIDDEN.HDN"
# Bitmap-object lists of the names the target gives its silhouettes (tree, pine, bush): the
# demo's and one of three objects.
printf 'names tree pine bush\ntree 4 0 -20 8 10 1 0 0 0 0 tree\npine -6 0 -30 5 12 2 0 0 0 0 pine\nbush 0 0 -12 4 2 3 0 0 0 0 bush\n' \
  >"$work/trees.txt"
mkdir -p "$work/trees"
"$tool" objects "$work/trees.txt" 0 "$work/trees" "$work/trees" >/dev/null
seed bitmap_list "$program/course01/GENERAL/BMAP01.LST" "$work/trees/BMAP00.LST"
seed silhouette "$work/samples/TREE.WTF" "$work/samples/BUSH.WTF"
seed ground_effects "$program/GROUNDFX.TXT"
seed course_file "$program/COURSES/COURSE01.INF"
seed hole_file "$program/course01/GENERAL/HOLE01.INF"
seed plan_camera "$program/course01/GENERAL/GPLAN01.CAM"
cp "$demo/cd/VERDANT/course01/GENERAL/HOLE01.INF" "$out/hole_file/SCRAMBLED.INF"
# Depth buffers: plain, compressed, and the compressed one read by the version 1 rules.
cp "$work/samples/PACKED.ZB" "$work/VERSION1.ZB"
printf '\001' | dd of="$work/VERSION1.ZB" bs=1 count=1 conv=notrunc status=none
seed zbuffer "$work/samples/PLAIN.ZB" "$work/samples/PACKED.ZB" "$work/VERSION1.ZB"
seed photo_database "$work/samples/PHOTOS.DBF"
seed qcb_script "$program/course01/GENERAL/English/HOLE01.ENG"
seed qcb_chalk "$program/course01/GENERAL/C0100.CHK" "$program/course01/GENERAL/C0102.CHK"
seed sky_mask "$work/samples/SKY.SKY"
seed sound_bank "$program/SFX/PHYSICAL.22C" "$program/SFX/AMBIENTS.22C" "$program/SFX/COMMENTS.22C"
seed stream "$program/SFX/4B.AM4" "$program/SFX/TEST_AMB.AM2"
seed swing_catalogue "$program/SWINGS/MPLR0001/SWING.BIN"
seed golfers "$program/golfers.ini"
seed player_records "$work/samples/PLAYER.SLT"
seed player_file "$program"/SAVED/PLAYERS/0000000[1-4].PLR
seed match_setup "$work/samples/MATCH.SET"
# The quick start's set-up as plain text (the target scrambles it): all 18 holes and two players,
# and nine holes of match play with four players and a remark.
head='Quickstart Version=0.01\r\nCourseID=1\r\nMatchVersion=0.01\r\n'
printf "${head}"'MatchType=0\r\nTees=3\r\nMulligans=18\r\nGimmies=46\r\nHole Selection=3\r\nRandomise Holes=0\r\nNumber Of Holes=18\r\nWind Speed=8\r\nWind Variability=8\r\nWeather Dryness=66\r\nUse Handicaps=0\r\nPlay For Handicaps=0\r\nPlayable Holes=1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18\r\nNumber Of Players=2\r\nPlayerFileNr=00000001\r\nPlayerFileNr=00000002\r\n\0' >"$work/quickstart_18.txt"
printf "${head}"'MatchType=1\r\nTees=2;remark\r\nMulligans=0\r\nGimmies=0\r\nNumber Of Holes=9\r\nWind Speed=16\r\nWeather Dryness=66\r\nPlayable Holes=1 2 3 4 5 6 7 8 9\r\nNumber Of Players=4\r\nPlayerFileNr=00000004\r\nPlayerFileNr=00000003\r\nPlayerFileNr=00000002\r\nPlayerFileNr=00000001\r\n' >"$work/quickstart_9.txt"
seed quickstart "$work/quickstart_18.txt" "$work/quickstart_9.txt"
seed temp_shot_file "$work/samples/SHOTS.TMP"
seed round_file "$work/samples/ROUND.RND"
seed saved_game "$program/SAVED/GAMES/GAME01.SAV"
seed saved_shot "$work/samples/SHOT.REC" "$program"/SAVED/SHOTS/SHOT000[1-3].REC
seed sprite_frames "$program/SWINGS/MPLR0001/PT000.S16"
seed swing_animation "$program/SWINGS/MPLR0001/PT000.S16"
seed swing_clip "$program/SWINGS/MPLR0001/PT000B1.S16" "$program/SWINGS/MPLR0001/PT000G2.S16"
seed swing_still "$program/SWINGS/MPLR0001/MIS000.S16" "$program/SWINGS/MPLR0001/PTS090.S16"
seed shade_file "$program/SWINGS/MPLR0001/PT000.SHD" "$program/SWINGS/MPLR0001/DR000.SHD"
seed clip "$work/samples/STEPS.QVF" "$work/samples/INDICES.QVF"
seed hole_clip_list "$work/samples/CLIPS.LST"
seed hole_clip_cameras "$work/samples/CLIPS.VID"
seed hole_clip_frames "$work/samples/CLIPS.QVF" "$work/samples/STEPS.QVF"
seed hole_clip_matte "$work/samples/PACKED.ZB"
# The video decoder's seeds: a clip's tree and frames, from its tree header on.
mkdir -p "$out/huffman"
for clip in STEPS INDICES; do
  entries=$(od -An -tu2 -j10 -N2 "$work/samples/$clip.QVF" | tr -d ' ')
  frames=$(od -An -tu2 -j4 -N2 "$work/samples/$clip.QVF" | tr -d ' ')
  tail -c +$((33 + 2 * entries + 4 * frames)) "$work/samples/$clip.QVF" >"$out/huffman/$clip"
done
# The codec's seed: the first entry's state and words of the effects bank.
mkdir -p "$out/adpcm"
head -c 4140 "$program/SFX/PHYSICAL.22C" | tail -c 4100 >"$out/adpcm/physical_first_entry"

# Containers of a few small members; a concatenated file's seed is its index, then its data.
members=("$program/WARNINGS.TXT" "$data/NOTCH.TGA" "$demo/cd/cdinsert.txt")
mkdir -p "$work/numbered"
for n in 0001 0002 0004; do
  cp "$data/NOTCH.TGA" "$work/numbered/P$n.TGA"
  cp "$program/WARNINGS.TXT" "$work/numbered/P$n.TXT"
done
"$tool" concat "$work/PLAIN.IND" "$work/PLAIN.CMP" "${members[@]}"
"$tool" concat --numbered --by-number "$work/NUMBERED.IND" "$work/NUMBERED.CMP" "$work"/numbered/*
mkdir -p "$out/concat"
cat "$work/PLAIN.IND" "$work/PLAIN.CMP" >"$out/concat/PLAIN"
cat "$work/NUMBERED.IND" "$work/NUMBERED.CMP" >"$out/concat/NUMBERED"
"$tool" packed "$work/SAMPLE.PAK" "${members[@]}"
seed packed "$work/SAMPLE.PAK"
head -c 64 "$data/GOLFTXT.ENG" >"$work/block64"
"$tool" scramble "$program/WARNINGS.TXT" "$work/WARNINGS.DAT"
"$tool" scramble "$work/block64" "$work/BLOCK64.DAT"
seed scramble "$work/WARNINGS.DAT" "$work/BLOCK64.DAT"

# Input scripts of every command (but dump, which the target does not run).
mkdir -p "$out/script"
printf '# keys, the mouse and the window\n0 key escape tap\n+10 key a down\n+5 key a up\n+5 key 28 tap\n+20 move 40 -12\n+5 button 1 tap\n+5 button 2 down\n+5 button 2 up\n+5 focus out\n+5 focus in\n+5 close\n+5 expose\n+5 device arrived\n+5 device removed\n+50 quit\n' >"$out/script/all.txt"
printf '500 quit\n' >"$out/script/quit.txt"

# A club distance file (scrambled as installed) and a packed trajectory of three samples and an
# event, at offset 0.
{
  printf 'ClubMaxDistances\r\n'
  for v in 15814056 15016352 14493032 13254840 12827400 11079032 9968072 14377416 13599624 \
    12749968 11875048 10996544 9904624 8828864 7786624 6768936 5620688 3688392 \
    $((26 * 65856)); do
    printf '%s\r\n' "$v"
  done
  printf 'Distances\r\n'
  for k in $(seq 1 26); do printf '%s\r\n' $((k * 65856)); done
  printf 'End\r\n'
} >"$work/01_066.TXT"
"$tool" scramble "$work/01_066.TXT" "$work/01_066.CFG"
seed distances "$work/01_066.CFG" "$work/01_066.TXT"
mkdir -p "$out/packed_trajectory"
printf '\x03\x00\x01\x00\x14\x00\x21\x07\x01\x00\x00\x00\x02\x00\x7f\x08\x40\x21\x02\x00\x05\x00\x01\x81' \
  >"$out/packed_trajectory/three_samples"
mkdir -p "$out/swing_record"
"$tool" swing 13 100 250 0 12 "$out/swing_record/seven_iron.rec"
"$tool" swing 18 60 250 0 20 "$out/swing_record/putt.rec"
