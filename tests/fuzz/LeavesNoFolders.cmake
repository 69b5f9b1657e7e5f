# Runs a replay driver over its corpus with a temporary folder of its own and fails when the driver
# leaves anything there: run over and over by scripts/fuzz.sh, each leftover home piles up.
#   cmake -DDRIVER=<program> -DCORPUS=<folder> -DTMP=<empty folder to use> -P LeavesNoFolders.cmake
file(REMOVE_RECURSE "${TMP}")
file(MAKE_DIRECTORY "${TMP}")
set(ENV{TMPDIR} "${TMP}")
execute_process(COMMAND "${DRIVER}" "${CORPUS}" RESULT_VARIABLE result ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${DRIVER} ended with ${result}:\n${output}")
endif()
file(GLOB left "${TMP}/*")
if(left)
    message(FATAL_ERROR "${DRIVER} left behind: ${left}")
endif()
