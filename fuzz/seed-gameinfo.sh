#!/usr/bin/env bash
# Seeds the gameinfo corpus with the demo game's info file and the info
# files of the tests: a key first met inside another word, line breaks
# written as "\n", blanks around values, LF lines, values longer than the
# reader's buffer. Usage: seed-gameinfo.sh CORPUS
set -euo pipefail
cd "$(dirname "$0")/.."
corpus=$1
cp demo/data/vorbo.inf "$corpus/demo.inf"
printf 'xgame_title is not a line of its own\r\ngame_title = Vorbo\r\ngame_about = one\\ntwo\\n\r\ngame_author =  Somebody  \r\n' > "$corpus/first-occurrence.inf"
printf 'game_title = Vorbo from the archive\n' > "$corpus/lf.inf"
printf 'game_title =\ngame_version = 1.0\ngame_readme=readme.txt\ngame_shortcut= Vorbo\\n\n' > "$corpus/empty-value.inf"
printf 'game_about = %s\\n%s\r\ngame_website = https://example.org/%%s$(id);`x`\r\n' "$(head -c 300 /dev/zero | tr '\0' a)" "$(head -c 40 /dev/zero | tr '\0' b)" > "$corpus/long.inf"
