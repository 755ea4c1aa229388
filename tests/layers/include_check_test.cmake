# The include check of the layers (src/check_includes.cmake) on two fixture
# folders: one whose every include reaches past the root or names a macro
# must fail and name each of them, one whose includes stay within must pass.
#   cmake -DCHECK=<check_includes.cmake> -DFIXTURES=<dir> -DWORK=<dir> -P include_check_test.cmake
file(REMOVE ${WORK}/reaching.stamp)
execute_process(COMMAND ${CMAKE_COMMAND} -DFOLDER=${FIXTURES}/reaching -DSTAMP=${WORK}/reaching.stamp -P ${CHECK}
                RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE output_too)
string(APPEND output "${output_too}")
if(result EQUAL 0 OR EXISTS ${WORK}/reaching.stamp)
  message(FATAL_ERROR "includes past the root passed the check:\n${output}")
endif()
foreach(reaching "../../world/game/game_codes.h" "gamedata/../world/game/game.h" "/usr/include/stdio.h"
                 "../sibling.h" "../optional.h")
  string(FIND "${output}" "the include \"${reaching}\" leaves the include root" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not name ${reaching}:\n${output}")
  endif()
endforeach()
foreach(macro "TQ_PLANTED_HEADER")
  string(FIND "${output}" "the include \"${macro}\" is a macro" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not refuse the include of ${macro}:\n${output}")
  endif()
endforeach()
if(NOT output MATCHES "7 include\\(s\\) reach past")
  message(FATAL_ERROR "the check counted otherwise:\n${output}")
endif()

file(REMOVE ${WORK}/within.stamp)
execute_process(COMMAND ${CMAKE_COMMAND} -DFOLDER=${FIXTURES}/within -DSTAMP=${WORK}/within.stamp -P ${CHECK}
                RESULT_VARIABLE result ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT EXISTS ${WORK}/within.stamp)
  message(FATAL_ERROR "includes within the root failed the check:\n${output}")
endif()
