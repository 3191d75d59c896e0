# The help engine's files, built into the window layer from their readable text in resources/help.
ovametric_embed_resource_texts(ovametric_user help_files.cpp embed_help.cmake
  "Building the help files into the program" GLOBS help/*.txt)
