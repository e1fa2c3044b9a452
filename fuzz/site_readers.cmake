# The archive readers of the site model and the slant-line check flags.
quad_fuzz(site_readers "${CMAKE_CURRENT_LIST_DIR}/SiteReadersFuzz.cpp"
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/site_readers"
  DEPS qel)
