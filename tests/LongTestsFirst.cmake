# Read by ctest after the tests of the binaries are known. The long walks (tests/LongWalks.txt)
# are listed late, and ctest starts a test in the order it is listed unless it knows its cost.
# Started last, one of them ran on alone for a minute after all the short tests had ended. With
# a cost, ctest starts them first. Once ctest has timed a pass, it uses its own times instead.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/LongWalks.txt" long_walks REGEX "^[^#]")
list(JOIN long_walks "|" long_walks)
foreach(test IN LISTS gui_tests_TESTS)
  if(test MATCHES "^(${long_walks})\\.")
    set_tests_properties("${test}" PROPERTIES COST 60)
  endif()
endforeach()
