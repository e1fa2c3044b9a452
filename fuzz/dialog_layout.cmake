# The host stand-in's resource files: dialog layouts as text and as files of
# the resource folder with the dialogs they open, string lists and the
# built-in library list.
quad_fuzz(dialog_layout "${CMAKE_CURRENT_LIST_DIR}/DialogLayoutFuzz.cpp"
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/dialog_layout"
  DEPS quad_host_driver)
