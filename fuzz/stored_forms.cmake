# The add-on's stored-form readers: settings files, the settings sub-record
# of the document record and element user-data records.
quad_fuzz(stored_forms "${CMAKE_CURRENT_LIST_DIR}/StoredFormsFuzz.cpp"
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/stored_forms"
  DEPS quad_addon quad_host_driver)
