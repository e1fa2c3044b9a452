# The stored forms of the area model: tree nodes, elements, folders, figure
# lists, pattern records and pattern text files.
quad_fuzz(area_records "${CMAKE_CURRENT_LIST_DIR}/AreaRecordsFuzz.cpp"
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/area_records"
  DEPS quad_addon quad_host_driver)
