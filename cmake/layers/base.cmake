# What every part of the platform uses: the trace, reading files to their end, symbols of libraries
# opened at run time, the configuration folder and the user's home, the profile-file syntax, the
# basic Windows types and the virtual-key codes.
ovametric_layer(ovametric_base FOLDERS platform/base)
