# SPDX-License-Identifier: MIT
# ZRN_HOME_OUTPUTS: the folders a run writes into a home, read from the one
# list the programs use (platform/host/HomeOutputs.h). Needs ZRN_ROOT.
file(STRINGS ${ZRN_ROOT}/platform/host/HomeOutputs.h ZRN_HOME_OUTPUTS_LINE
  REGEX "kHomeOutputs = ")
string(REGEX MATCHALL "\"[^\"]+\"" ZRN_HOME_OUTPUTS "${ZRN_HOME_OUTPUTS_LINE}")
string(REPLACE "\"" "" ZRN_HOME_OUTPUTS "${ZRN_HOME_OUTPUTS}")
if(NOT ZRN_HOME_OUTPUTS)
  message(FATAL_ERROR "no home outputs in platform/host/HomeOutputs.h")
endif()
