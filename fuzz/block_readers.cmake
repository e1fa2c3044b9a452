# The block model's readers: profiles, slopes, vertices, blocks, block lists
# and the sun-shadow wall record, in their archive forms (the profiles' and
# the block list's callback forms too) and binary records.
quad_fuzz(block_readers "${CMAKE_CURRENT_LIST_DIR}/BlockReadersFuzz.cpp"
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/block_readers"
  DEPS qel)
