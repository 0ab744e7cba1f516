# SPDX-License-Identifier: MIT
# Copies a home directory FROM to TO afresh, leaving out the top-level
# folders named in LEAVE_OUT, commas between (what the shell writes as it runs).
cmake_minimum_required(VERSION 3.20)
string(REPLACE "," ";" LEAVE_OUT "${LEAVE_OUT}")
file(REMOVE_RECURSE ${TO})
file(GLOB entries RELATIVE ${FROM} ${FROM}/*)
foreach(entry ${entries})
  if(NOT entry IN_LIST LEAVE_OUT)
    file(COPY ${FROM}/${entry} DESTINATION ${TO})
  endif()
endforeach()
