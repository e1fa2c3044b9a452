# The document record in the project's module data, read by loading.
quad_fuzz(document_record "${CMAKE_CURRENT_LIST_DIR}/DocumentRecordFuzz.cpp"
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/document_record"
  DEPS quad_addon quad_host_driver)
