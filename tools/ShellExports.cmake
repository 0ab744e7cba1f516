# SPDX-License-Identifier: MIT
# The dynamic list of the symbols the window module takes from the shell:
# every symbol the module leaves undefined (the shell exports those of them
# it defines). Usage: cmake -DMODULE=... -DNM=... -DOUT=... -P ShellExports.cmake
execute_process(COMMAND ${NM} -D --undefined-only ${MODULE} OUTPUT_VARIABLE listing
  COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "U [^\n@]+" undefined "${listing}")
set(text "{\n")
foreach(entry ${undefined})
  string(SUBSTRING "${entry}" 2 -1 name)
  string(APPEND text "  ${name};\n")
endforeach()
string(APPEND text "};\n")
file(WRITE ${OUT}.new "${text}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
