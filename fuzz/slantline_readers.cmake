# The slant-line check's records: calculation kinds, edge conditions with
# their settings and lists, block edge points, section lines and check-point
# sky-factor records in their archive forms and binary records.
quad_fuzz(slantline_readers "${CMAKE_CURRENT_LIST_DIR}/SlantlineReadersFuzz.cpp"
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/slantline_readers"
  DEPS qel)
