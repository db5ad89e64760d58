# The one time every dated output carries, so that two builds of one commit
# give the same files wherever and whenever they run: SOURCE_DATE_EPOCH when
# the caller sets it (distribution builders do), else midnight UTC of
# TOVIKBIT_RELEASE_DATE. Never the clock or the files' modification times.
#   TOVIKBIT_SOURCE_DATE_EPOCH   the time, in seconds since 1970 (UTC)
#   TOVIKBIT_SOURCE_DATE_RFC2822 the time as Debian's changelog writes it
#   TOVIKBIT_SOURCE_DATE_MONTH   "December 2026", as manual pages date themselves
# Every custom command (Qt's resource compiler among them) runs with
# SOURCE_DATE_EPOCH set to it, and the package is built with it.

# Days since 1970-01-01 of a proleptic Gregorian date (the civil-from-days
# algorithm, run backwards), in plain integer arithmetic.
function(tovikbit_days_since_epoch date out)
  if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "the release date '${date}' is not YYYY-MM-DD")
  endif()
  set(year "${CMAKE_MATCH_1}")
  set(month "${CMAKE_MATCH_2}")
  set(day "${CMAKE_MATCH_3}")
  # A leading zero would make the number octal.
  string(REGEX REPLACE "^0" "" month "${month}")
  string(REGEX REPLACE "^0" "" day "${day}")
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  if(month GREATER 2)
    math(EXPR shifted_month "${month} - 3")
  else()
    math(EXPR shifted_month "${month} + 9")
  endif()
  math(EXPR day_of_year "(153 * ${shifted_month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  set(${out} ${days} PARENT_SCOPE)
endfunction()

if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is '$ENV{SOURCE_DATE_EPOCH}', not a number of seconds")
  endif()
  set(TOVIKBIT_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  tovikbit_days_since_epoch("${TOVIKBIT_RELEASE_DATE}" days)
  math(EXPR TOVIKBIT_SOURCE_DATE_EPOCH "${days} * 86400")
endif()

# string(TIMESTAMP) formats SOURCE_DATE_EPOCH instead of the clock when it is
# set, which it is here for these two calls only.
set(caller_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} "${TOVIKBIT_SOURCE_DATE_EPOCH}")
string(TIMESTAMP TOVIKBIT_SOURCE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP TOVIKBIT_SOURCE_DATE_MONTH "%B %Y" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${caller_epoch}")
unset(caller_epoch)

set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
  "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${TOVIKBIT_SOURCE_DATE_EPOCH} --")
