# Character-set conversions, the 8-bit character helpers and the profile
# reader on arbitrary bytes.
quad_fuzz(text_readers "${CMAKE_CURRENT_LIST_DIR}/TextReadersFuzz.cpp"
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/text_readers"
  DEPS qel)
