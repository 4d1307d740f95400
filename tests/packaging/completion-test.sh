#!/usr/bin/env bash
# Runs the tools' bash completion functions as bash does on a command line typed so far and
# checks what they offer. Usage: completion-test.sh COMPLETION_FOLDER SAMPLES_FOLDER
set -u
completions=$1
samples=$2
framework=/usr/share/bash-completion/bash_completion
[ -r "$framework" ] || { echo "bash-completion is not installed"; exit 77; }
# shellcheck disable=SC1090
source "$framework"
for tool in vellora-compare vellora-library vellora-brand; do
  # shellcheck disable=SC1090
  source "$completions/$tool"
done

failures=0
# expect FUNCTION "LINE TYPED" "WHAT IS OFFERED, SORTED"
expect() {
  local function=$1 line=$2 wanted=$3
  COMP_LINE=$line
  COMP_POINT=${#line}
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$function"
  local offered
  offered=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//')
  if [ "$offered" != "$wanted" ]; then
    echo "FAILED: [$line] offered [$offered], expected [$wanted]"
    failures=$((failures + 1))
  else
    echo "ok: [$line] -> [$offered]"
  fi
}

expect _vellora_compare "vellora-compare --unit " "paragraphs sentences words"
expect _vellora_compare "vellora-compare --match a" "anywhere"
expect _vellora_compare "vellora-compare --re" "--report"
expect _vellora_compare "vellora-compare --min " ""
expect _vellora_compare "vellora-compare --min 3 $samples/article1" "$samples/article1.txt"
expect _vellora_library "vellora-library " "add check init list pairs remove"
expect _vellora_library "vellora-library --library x.sqlite c" "check"
expect _vellora_library "vellora-library --top" "--top"
expect _vellora_library "vellora-library --coll" "--collection"
expect _vellora_library "vellora-library --collection c " "add check init list pairs remove"
expect _vellora_library "vellora-library check --top 3 $samples/article2" "$samples/article2.txt"
expect _vellora_library "vellora-library list " ""
expect _vellora_brand "vellora-brand " "decrypt encrypt lint"
expect _vellora_brand "vellora-brand lint --pass" "--password"
expect _vellora_brand "vellora-brand encrypt $samples/article" "$samples/article1.txt $samples/article2.txt"

[ "$failures" -eq 0 ] || exit 1
