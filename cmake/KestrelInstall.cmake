# Installation: the programs into bin/, one .desktop file per window program
# (working in the user's Kestrel work directory) and their icons.
include(GNUInstallDirs)
