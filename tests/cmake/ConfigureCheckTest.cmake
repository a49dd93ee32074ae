# The configure check of the update key: which addresses count as loopback, that a loopback build keeps the
# development key, and that configuring a build for a real server without its own key stops at once with the
# message. Run with -DSOURCE=<source dir> -DWORK=<scratch dir> -P.
include(${SOURCE}/cmake/ServerKeyCheck.cmake)

set(cases
    "http://127.0.0.1:8701/game_server/entry.php|TRUE"
    "http://localhost/game_server/entry.php|TRUE"
    "http://LOCALHOST:80/x|TRUE"
    "http://[::1]:8701/x|TRUE"
    "http://127.1.2.3/x|TRUE"
    "https://user@127.0.0.1/x|TRUE"
    "https://entry.example.com/game_server/entry.php|FALSE"
    "https://127.0.0.1.example.com/x|FALSE"
    "https://localhost.example.com/x|FALSE"
    "https://127.0.0.1@entry.example.com/x|FALSE"
    "https://10.0.0.1/x|FALSE"
    "not an address|FALSE")
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 url)
  list(GET parts 1 expected)
  tarvek_url_is_loopback("${url}" got)
  if(NOT got STREQUAL expected)
    message(FATAL_ERROR "loopback(${url}) is ${got}, expected ${expected}")
  endif()
endforeach()

# These return without a fatal error.
tarvek_check_update_key("http://127.0.0.1:8701/e" "http://127.0.0.1:8701/u" "${TARVEK_DEV_UPDATE_PUBLIC_KEY}")
tarvek_check_update_key("https://entry.example.com/e" "https://entry.example.com/u"
                        "0000000000000000000000000000000000000000000000000000000000000001")

# A real-server build with the default key: the whole configure stops at the check with the message.
set(real -DTARVEK_ENTRY_URL=https://entry.example.com/game_server/entry.php
         -DTARVEK_UPDATE_URL=https://entry.example.com/game_server/update.php)
foreach(variant "entry and update" "update only")
  file(REMOVE_RECURSE ${WORK})
  if(variant STREQUAL "update only")
    set(real -DTARVEK_UPDATE_URL=https://updates.example.com/game_server/update.php)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} ${real}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${variant}: a real-server build without its own key configured")
  endif()
  if(NOT err MATCHES "-DTARVEK_UPDATE_PUBLIC_KEY=")
    message(FATAL_ERROR "${variant}: the error does not say how to set the key:\n${err}")
  endif()
  # Stopped before project(): no compiler was looked for.
  if(out MATCHES "The CXX compiler identification")
    message(FATAL_ERROR "${variant}: the check ran after the compilers were set up:\n${out}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
