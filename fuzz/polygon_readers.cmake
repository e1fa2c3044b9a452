# The polygon, polygon-list and outline readers and the block files of the
# geometry base.
quad_fuzz(polygon_readers "${CMAKE_CURRENT_LIST_DIR}/PolygonReadersFuzz.cpp"
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/polygon_readers"
  DEPS qel)
