# Automatic areas' element records and the hotlink list record of older
# documents; the areas read their zone's category.
quad_fuzz(autoarea_records "${CMAKE_CURRENT_LIST_DIR}/AutoAreaRecordsFuzz.cpp"
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/autoarea_records"
  DEPS quad_addon quad_host_driver)
