# The point, line, selection-set and archive readers of the geometry base.
quad_fuzz(geometry_readers "${CMAKE_CURRENT_LIST_DIR}/GeometryReadersFuzz.cpp"
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/geometry_readers"
  DEPS qel)
