# The sky-factor result and the sun-shadow records of check points, their
# sky data and walls, in their archive forms and binary records, and the
# sky list's file read from its path.
quad_fuzz(sky_readers "${CMAKE_CURRENT_LIST_DIR}/SkyReadersFuzz.cpp"
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/sky_readers"
  DEPS qel)
