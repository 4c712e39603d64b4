#!/usr/bin/env bash
# Seeds the ini corpus with the profile files the tests read and write: odd
# spacing, quotes, comments, repeated sections and keys, CR LF and LF lines,
# a last line without its end, binary bytes, and the configuration file the
# setup script keeps. Usage: seed-ini.sh CORPUS
set -euo pipefail
corpus=$1
printf '; top comment\r\ntop=before any section\r\n[ Video ]\r\n  Width = 640  \r\nwidth=800\r\ndq="quoted"\r\nsq='"'"'single'"'"'\r\nmixed="mixed'"'"'\r\nlone="\r\nnone=""\r\nspaced= " in side " \r\ntabs=\t7\t\r\n  ;hidden=1\r\ninline=a ; b\r\nsemi;colon=2\r\nnoequals\r\nempty=\r\n\r\n[video]\r\nheight=480\r\n[Broken\r\nbroken=1\r\n[\tAudio\t] trailing text\nvolume=5\nlast=no line end' > "$corpus/sample.ini"
printf '[ab]\r\nk=v\r\n k2 =w\r\nnokey\r\n\r\n[c]\r\n; note\r\n[AB]\r\nother=1\r\n[]\r\nz=1\r\n' > "$corpus/sections.ini"
printf '[A]\r\nk=1\r\n\r\n; about B\r\n[B]\r\nm=1\r\n' > "$corpus/comment-between.ini"
printf '[A]\nk=1\nj=2' > "$corpus/lf.ini"
printf '[A]\r\n[B]\r\n' > "$corpus/empty-sections.ini"
printf '\x7f\x01garbage\0\xff\n[VIDEO]\nwidth=800\nheight=abc\n[AUDIO\nvolfx=5\n' > "$corpus/damaged.ini"
printf '\xef\xbb\xbf[VIDEO]\r\napi=1\r\nwidth=800\r\nheight=600\r\nbpp=32\r\nrefresh=60\r\nscale=0x10\r\n[AUDIO]\r\nvolfx=100\r\n[INPUT]\r\nkeyboard=1\r\njoystick=010\r\n[LOCALIZATION]\r\nlanguage=-1\r\n' > "$corpus/config.ini"
printf '[S]\r\nx[y=[z]\r\nk=a=b\r\nsemi=;not a comment\r\n[Sec;tion]\r\nk=1\r\n[[A]\r\nk]=v]\r\n' > "$corpus/brackets.ini"
: > "$corpus/empty.ini"
