# The slant-line check's records: calculation kinds, edge-condition settings
# and block edge points in their archive forms and binary records.
quad_fuzz(slantline_readers "${CMAKE_CURRENT_LIST_DIR}/SlantlineReadersFuzz.cpp"
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/slantline_readers"
  DEPS qel)
