# Client code for every Wayland protocol XML in a folder: `<name>-client-protocol.h` (included as
# "wayland/<name>-client-protocol.h") and its glue, compiled into the given target, which links
# wayland-client. Dropping an XML into the folder is all a new protocol needs; further XML paths (protocols
# the system's wayland-protocols package has) may follow the folder.
function(kivo_wayland_protocols target dir)
  find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
  pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
  file(GLOB xmls CONFIGURE_DEPENDS "${dir}/*.xml")
  list(APPEND xmls ${ARGN})
  # Each target gets its own copy, so two targets may speak the same protocol.
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_protocols/wayland")
  file(MAKE_DIRECTORY "${out}")
  set(generated)
  foreach(xml IN LISTS xmls)
    get_filename_component(name "${xml}" NAME_WE)
    add_custom_command(OUTPUT "${out}/${name}-client-protocol.h"
      COMMAND "${WAYLAND_SCANNER}" client-header "${xml}" "${out}/${name}-client-protocol.h"
      DEPENDS "${xml}" VERBATIM)
    add_custom_command(OUTPUT "${out}/${name}-protocol.c"
      COMMAND "${WAYLAND_SCANNER}" private-code "${xml}" "${out}/${name}-protocol.c"
      DEPENDS "${xml}" VERBATIM)
    list(APPEND generated "${out}/${name}-client-protocol.h" "${out}/${name}-protocol.c")
  endforeach()
  # The scanner's glue is C; it is kept apart from Kivo's own warnings.
  add_library(${target}_wayland STATIC "${out}/kivo-wayland-protocols.c" ${generated})
  file(WRITE "${out}/kivo-wayland-protocols.c.in" "/* Kivo's Wayland protocols. */\n")
  configure_file("${out}/kivo-wayland-protocols.c.in" "${out}/kivo-wayland-protocols.c" COPYONLY)
  set_target_properties(${target}_wayland PROPERTIES LINKER_LANGUAGE C)
  target_compile_options(${target}_wayland PRIVATE -w)
  target_include_directories(${target}_wayland PUBLIC "${CMAKE_CURRENT_BINARY_DIR}/${target}_protocols")
  target_link_libraries(${target}_wayland PUBLIC PkgConfig::WAYLAND_CLIENT)
  target_link_libraries(${target} PUBLIC ${target}_wayland)
endfunction()
