# A build for a real entry and update server must not trust the development update key: its secret half
# sits in the test servers, so anyone could sign an update for such a build. Loopback builds keep it.
set(TARVEK_DEV_UPDATE_PUBLIC_KEY "bb44dc058090f5cc2037adee93e3e1647ded86707627efc4121c33a41c4c0873")

# Whether the address's host is on this machine: localhost, 127.0.0.0/8 or [::1].
function(tarvek_url_is_loopback url out)
  set(${out} FALSE PARENT_SCOPE)
  if(NOT url MATCHES "^[A-Za-z][A-Za-z0-9+.-]*://([^/?#]*)")
    return()
  endif()
  set(authority "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "^.*@" "" authority "${authority}")
  if(authority MATCHES "^\\[([^]]*)\\]")
    set(host "${CMAKE_MATCH_1}")
  else()
    string(REGEX REPLACE ":[0-9]*$" "" host "${authority}")
  endif()
  string(TOLOWER "${host}" host)
  if(host STREQUAL "localhost" OR host STREQUAL "::1" OR host MATCHES "^127\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

function(tarvek_check_update_key entry_url update_url key)
  tarvek_url_is_loopback("${entry_url}" entry_local)
  tarvek_url_is_loopback("${update_url}" update_local)
  if(entry_local AND update_local)
    return()
  endif()
  if(key STREQUAL "" OR key STREQUAL TARVEK_DEV_UPDATE_PUBLIC_KEY)
    message(FATAL_ERROR
      "This build talks to a real entry or update server (${entry_url}, ${update_url}) but would trust the "
      "development update key, whose secret half is in the test servers. Set the public half of your own "
      "Ed25519 update signing key: -DTARVEK_UPDATE_PUBLIC_KEY=<64 hex digits>.")
  endif()
endfunction()
