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
# Other tests of ten seconds and more, which the shuffled pass runs too (tests of the keyboard and
# of the commands in every editor, the window-opening walks): started after the short tests, two
# of them ran on alone for most of a minute at the end of the pass. The variant's and project's
# generated cases and the untouched OKs of every window take a few seconds each, up to fifteen:
# listed last, they were the last tests of a pass, two of them running on alone.
set(long_tests
  "VariantAndProject/OneFigureForEveryKey\\."
  "TemplatesAndTestProjects/EveryWindowOkedUntouched\\."
  "KeyboardInEditors\\.EnterEscapeAndTabInEveryKindOfEditor$"
  "OneCommandOnePath\\.EachCommandHasTheSameOutcomeFromEveryWayOfGivingItWhateverWorkIsUnderWay$"
  "TemplatesAndEveryKind/WholeWindowsOfAProject\\."
  "TypedChangesKept\\."
  "ZoneWindowPromises\\.TheDegreeHourLinesBreakWhereTheyHoldNoValue$"
  "EveryWindow\\.AWindowThatChangesNoInputKeepsTheResults$")
list(JOIN long_tests "|" long_tests)
foreach(test IN LISTS gui_tests_TESTS)
  if(test MATCHES "^(${long_tests})")
    set_tests_properties("${test}" PROPERTIES COST 30)
  endif()
endforeach()
