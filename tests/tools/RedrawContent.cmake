# Draws every shipped level again with this build's generator and compares the files by bytes,
# so a compiler that orders the random draws differently is caught on the whole set.
#   cmake -DLEVELGEN=... -DCONTENT=... -DOUT=... -P RedrawContent.cmake
file(STRINGS ${CONTENT}/LevelInfo lines)
list(LENGTH lines count)
if(count LESS 1)
  message(FATAL_ERROR "no levels in ${CONTENT}/LevelInfo")
endif()
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${LEVELGEN} --out ${OUT} --count ${count} --jobs 4 RESULT_VARIABLE rc
                OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "levelgen failed (${rc})")
endif()
set(files LevelInfo)
foreach(n RANGE 1 ${count})
  list(APPEND files resources/OriginalImg/img_original_${n}.png
       resources/DiffrentImg/img_different_${n}.png)
endforeach()
set(differ 0)
foreach(f ${files})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${f} ${CONTENT}/${f}
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    message(SEND_ERROR "${f} differs from the shipped file")
    math(EXPR differ "${differ} + 1")
  endif()
endforeach()
if(differ GREATER 0)
  message(FATAL_ERROR "${differ} files of the ${count} levels differ")
endif()
file(REMOVE_RECURSE ${OUT})
message(STATUS "all ${count} levels drawn again byte for byte")
