# SPDX-License-Identifier: MIT
# The dynamic list of the symbols the window module takes from the shell:
# every symbol the module leaves undefined (the shell exports those of them
# it defines). Those the C++ run-time library RUNTIME defines go into the
# linker script RUNTIME_OUT too, which pulls them into the shell's static
# run-time and fails the shell's link when one is missing: the module has
# no run-time of its own to find them in.
# Usage: cmake -DMODULE=... -DNM=... -DOUT=... -DRUNTIME=... -DRUNTIME_OUT=... -P ShellExports.cmake
execute_process(COMMAND ${NM} -D --undefined-only ${MODULE} OUTPUT_VARIABLE listing
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${NM} -D --defined-only ${RUNTIME} OUTPUT_VARIABLE runtime_listing
  COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "U [^\n@]+" undefined "${listing}")
string(REGEX MATCHALL " [A-Za-z] [^\n@]+" runtime_entries "${runtime_listing}")
set(runtime_names)
foreach(entry ${runtime_entries})
  string(SUBSTRING "${entry}" 3 -1 name)
  list(APPEND runtime_names "${name}")
endforeach()

function(write_if_different path text)
  file(WRITE ${path}.new "${text}")
  file(COPY_FILE ${path}.new ${path} ONLY_IF_DIFFERENT)
endfunction()

set(text "{\n")
set(script "/* The C++ run-time symbols the window module takes from the shell. */\n")
foreach(entry ${undefined})
  string(SUBSTRING "${entry}" 2 -1 name)
  string(APPEND text "  ${name};\n")
  list(FIND runtime_names "${name}" found)
  if(found GREATER -1)
    string(APPEND script "EXTERN(${name})\n"
      "ASSERT(DEFINED(${name}), \"the shell lacks ${name}, which the window module takes\")\n")
  endif()
endforeach()
string(APPEND text "};\n")
write_if_different(${OUT} "${text}")
write_if_different(${RUNTIME_OUT} "${script}")
