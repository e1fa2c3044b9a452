# The host's project-file reader and the platform layer's record stream over
# module data.
quad_fuzz(project_readers "${CMAKE_CURRENT_LIST_DIR}/ProjectReadersFuzz.cpp"
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/project_readers"
  DEPS quad_platform quad_host_driver)
