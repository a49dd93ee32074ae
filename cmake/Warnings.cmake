# Warnings per target, for our own targets only: imported (Debian) libraries keep their own flags.
option(TARVEK_WARNINGS_AS_ERRORS "treat compiler warnings as errors (off, so a newer compiler never breaks a player's build)" OFF)

function(tarvek_set_warnings target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
    return()
  endif()
  set(flags -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough
            -Wno-unused-parameter)
  # GCC 12's string headers warn -Wrestrict about "x" + std::to_string(n) and the like once inlined (GCC bug
  # 105329): a false positive about the library's own insert, not about the code that calls it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND flags -Wno-restrict)
  endif()
  if(TARVEK_WARNINGS_AS_ERRORS)
    list(APPEND flags -Werror)
  endif()
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${flags}>)
endfunction()

# Every target defined under <dir>, however deep; called once at the end of the top-level file.
function(tarvek_set_warnings_under dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    tarvek_set_warnings(${t})
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    tarvek_set_warnings_under(${d})
  endforeach()
endfunction()
