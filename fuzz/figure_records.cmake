# Figures' element user-data records, read through the figure factory, the
# document reader's pass over the placed objects and the element events.
quad_fuzz(figure_records "${CMAKE_CURRENT_LIST_DIR}/FigureRecordsFuzz.cpp"
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/figure_records"
  DEPS quad_addon quad_host_driver)
