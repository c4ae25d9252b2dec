# Writes the desktop entry with Exec naming the installed program, at install time (`include`d from an
# install(CODE) rule that sets kivo_entry_source, kivo_entry_output and kivo_entry_program). A plain path
# stands as it is; one with a character the entry format reserves is quoted and escaped as an Exec argument
# and a string value ask. A path with a line break cannot be named at all.
if(kivo_entry_program MATCHES "[\n\r\t]")
  message(FATAL_ERROR "The install prefix holds a line break or a tab; no desktop entry can name the program.")
endif()
set(exec "${kivo_entry_program}")
if(exec MATCHES "[ \"'\\\\><~|&;$*?#()`%]")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  string(REPLACE "%" "%%" exec "${exec}")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
file(READ "${kivo_entry_source}" entry)
string(REPLACE "Exec=kivo" "Exec=${exec}" entry "${entry}")
file(WRITE "${kivo_entry_output}" "${entry}")
