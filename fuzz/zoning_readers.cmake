# The archive readers of measurement lines, deemed sites, division lines,
# use districts, regulation zones and value cells, and the old flat tables
# (shared point pools) of use districts and regulation zones.
quad_fuzz(zoning_readers "${CMAKE_CURRENT_LIST_DIR}/ZoningReadersFuzz.cpp"
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/zoning_readers"
  DEPS qel)
