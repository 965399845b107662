# whatsnew.txt holds one release, "Version S3/1.00 - 31 December 2026", with
# six changes, the second over three lines: the metainfo lists it as one
# release of version 1.00 dated 2026-12-31 with those six changes.
file(READ ${METAINFO} metainfo)
string(REGEX MATCHALL "<release [^>]*>" releases "${metainfo}")
if(NOT releases STREQUAL "<release version=\"1.00\" date=\"2026-12-31\">")
  message(FATAL_ERROR "the metainfo's releases: ${releases}")
endif()
string(REGEX MATCH "<releases>.*</releases>" listed "${metainfo}")
string(REGEX MATCHALL "<li>[^<]*</li>" changes "${listed}")
list(LENGTH changes count)
if(NOT count EQUAL 6)
  message(FATAL_ERROR "the release lists ${count} changes, not 6:\n${listed}")
endif()
list(GET changes 1 second)
if(NOT second STREQUAL "<li>Game A and Game B with the original timing: the monster's feints and attacks, the wandering tongue, hits, misses, the bonus at every 1000 points and the speed that climbs within each thousand.</li>")
  message(FATAL_ERROR "the second change reads: ${second}")
endif()
