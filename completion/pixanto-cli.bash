# bash completion for pixanto-cli: commands, options, option values, file
# names and installed font families. Needs nothing but bash itself.

_pixanto_cli_values() {  # words to offer, filtered by the current word
  local cur=$1
  shift
  COMPREPLY=($(compgen -W "$*" -- "$cur"))
}

_pixanto_cli_files() {
  local cur=$1
  type compopt &>/dev/null && compopt -o filenames 2>/dev/null
  local IFS=$'\n'
  COMPREPLY=($(compgen -f -- "$cur"))
}

_pixanto_cli_fonts() {
  local prog=$1 cur=$2 family
  # The word as typed may hold backslashes or an opening quote.
  cur=${cur//\\/}
  cur=${cur#[\"\']}
  COMPREPLY=()
  while IFS= read -r family; do
    [[ $family == "$cur"* ]] && COMPREPLY+=("$(printf '%q' "$family")")
  done < <("$prog" fonts 2>/dev/null)
}

_pixanto_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=""
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  local prog=${COMP_WORDS[0]}
  local commands="render batch table decode shape fonts help"
  COMPREPLY=()

  if ((COMP_CWORD == 1)); then
    _pixanto_cli_values "$cur" "$commands --help --version"
    return
  fi
  local command=${COMP_WORDS[1]}
  if [[ $command == help || $command == --help || $command == -h ]]; then
    ((COMP_CWORD == 2)) && _pixanto_cli_values "$cur" "${commands% help}"
    return
  fi

  # --name=VALUE: complete the value after the "=", whether or not bash
  # split the word at it (COMP_WORDBREAKS).
  if [[ $cur == = ]]; then
    cur=""
  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == --*=* ]]; then
    prev=${cur%%=*}
    cur=${cur#*=}
  fi

  case $prev in
    --format) _pixanto_cli_values "$cur" "8x8 8x16 16x16 16x32 32x32"; return ;;
    --bit-order) _pixanto_cli_values "$cur" "d7-d0 d0-d7"; return ;;
    --direction) _pixanto_cli_values "$cur" "horizontal vertical"; return ;;
    --charset) _pixanto_cli_values "$cur" "gb2312 gbk ascii"; return ;;
    --input-encoding) _pixanto_cli_values "$cur" "auto utf-8 gbk"; return ;;
    --comment-encoding) _pixanto_cli_values "$cur" "gbk utf-8"; return ;;
    --font) _pixanto_cli_fonts "$prog" "$cur"; return ;;
    --c-out | --h-out | --asm-out | --bin | --report | --sheet | --png | --shape-out | --table)
      _pixanto_cli_files "$cur"; return ;;
    --size | --dpi | --jobs | --scale | --zones | --range | --name | --char) return ;;
  esac

  local glyph="--font --size --bold --italic --underline --format --bit-order --direction --dpi --help"
  local options files=1
  case $command in
    render) options="$glyph --preview --png --scale"; files=0 ;;
    batch) options="$glyph --one-byte --c-out --asm-out --input-encoding --jobs --sheet --scale" ;;
    table)
      options="$glyph --jobs --charset --zones --range --bin --c-out --h-out --asm-out --report --name"
      options+=" --comment-encoding --sheet --scale"
      files=0 ;;
    decode)
      options="--format --direction --bit-order --shape-out --png --table --charset --zones --range"
      options+=" --char --scale --help" ;;
    shape) options="--direction --help" ;;
    fonts) options="--help"; files=0 ;;
    *) return ;;
  esac

  if [[ $cur == -* ]]; then
    _pixanto_cli_values "$cur" "$options"
  elif ((files)); then
    _pixanto_cli_files "$cur"
  fi
}

complete -F _pixanto_cli pixanto-cli
