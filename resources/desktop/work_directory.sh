# The command a desktop entry runs through "sh -c" with the program's path
# as $0: the program starts in the user's Kestrel work directory,
# $XDG_DATA_HOME/kestrel (~/.local/share/kestrel when that is unset or not
# an absolute path), which is created when missing. One line, no comments
# after this header.
d=${XDG_DATA_HOME:-}; case $d in /*) ;; *) d=$HOME/.local/share;; esac; d=$d/kestrel; mkdir -p -- "$d" && cd -- "$d" && exec "$0" "$@"
