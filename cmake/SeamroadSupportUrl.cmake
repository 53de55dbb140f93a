# The address of the maker's support page (SEAMROAD_SUPPORT_URL), checked as the
# build is configured. The menu hands it to the browser opener, which opens http and
# https addresses with a host only, and the build writes it into a C string literal:
# a wrong value is a configure error, not a menu button that does nothing.
# Run as a script (cmake -DSEAMROAD_SUPPORT_URL=... -P this file) it checks that
# value alone.

function(seamroad_check_support_url url)
  set(refused " \"\\")
  foreach(code RANGE 1 31)
    string(ASCII ${code} control)
    string(APPEND refused "${control}")
  endforeach()
  string(ASCII 127 control)
  string(APPEND refused "${control}")
  string(TOLOWER "${url}" lower)
  if(NOT lower MATCHES "^https?://[^/?#]")
    message(FATAL_ERROR "SEAMROAD_SUPPORT_URL is \"${url}\": it must be an "
      "http:// or https:// address with a host, e.g. https://example.org/support")
  endif()
  if(url MATCHES "[${refused}]")
    message(FATAL_ERROR "SEAMROAD_SUPPORT_URL is \"${url}\": it holds a space, "
      "a control character, a '\"' or a '\\' (write them percent-encoded, e.g. %20)")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  seamroad_check_support_url("${SEAMROAD_SUPPORT_URL}")
endif()
