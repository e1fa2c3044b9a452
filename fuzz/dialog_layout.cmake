# The dialog-layout reader of the host stand-in and the dialogs it opens.
quad_fuzz(dialog_layout "${CMAKE_CURRENT_LIST_DIR}/DialogLayoutFuzz.cpp"
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/dialog_layout"
  DEPS quad_host_driver)
