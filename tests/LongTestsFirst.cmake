# Read by ctest after the tests of the binaries are known. The walks over every window of every
# template take up to a minute and a half each, as do the runs of a project every way its figures
# are compared; ctest starts a test in the order it is listed unless it knows its cost, and these
# are listed late. Started last, one of them ran on alone for a minute after all the short tests
# had ended. With a cost, ctest starts them first. Once ctest has timed a pass, it uses its own
# times instead.
foreach(test IN LISTS gui_tests_TESTS)
  if(test MATCHES "^(TemplatesAndEveryKind/EveryTextOfAProject|TemplatesAndEveryKind/EveryWindowClosedUnchanged|ActionsDuringARun|ResultViewsWalk|ResultChartsRead|EveryWindowAfterARun|WindowsOverStart|Projects/OneFigureEveryWay)\\.")
    set_tests_properties("${test}" PROPERTIES COST 60)
  endif()
endforeach()
