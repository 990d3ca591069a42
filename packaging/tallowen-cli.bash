# bash completion for tallowen-cli
# The command names come from the program's own --help, so the list never goes out of date.

_tallowen_cli()
{
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}

    case $prev in
        --budget)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -f -X '!*.@(tlwf|mdb)' -- "$cur") $(compgen -d -- "$cur"))
            return
            ;;
        --today | --language)
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--budget --password-stdin --today --language --json --help --version' -- "$cur"))
        return
    fi

    # Words typed so far that are not options or option values: the command being built.
    local words=() i
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            --budget | --today | --language) ((i++)) ;;
            -*) ;;
            *) words+=("${COMP_WORDS[i]}") ;;
        esac
    done

    local commands
    commands=$("${COMP_WORDS[0]}" --help 2>/dev/null | sed -n 's/^  \([a-z][a-z -]*[a-z]\)\( [-[<A-Z].*\)\{0,1\}$/\1/p')
    local depth=${#words[@]} candidates=() line
    while IFS= read -r line; do
        read -ra parts <<<"$line"
        ((${#parts[@]} > depth)) || continue
        [[ "${parts[*]:0:depth}" == "${words[*]}" ]] || continue
        candidates+=("${parts[depth]}")
    done <<<"$commands"
    if ((${#candidates[@]} == 0)); then
        compopt -o default 2>/dev/null
        return
    fi
    COMPREPLY=($(compgen -W "${candidates[*]}" -- "$cur"))
}
complete -F _tallowen_cli tallowen-cli
