# The whole-document import file on arbitrary bytes.
quad_fuzz(document_file "${CMAKE_CURRENT_LIST_DIR}/DocumentFileFuzz.cpp"
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/document_file"
  DEPS quad_addon quad_host_driver)
