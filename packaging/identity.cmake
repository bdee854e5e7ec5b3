# Who makes the packages and where the project lives. These placeholders are
# kept here only: the packages' control fields, the changelog, the copyright
# file and the AppStream metainfo are all filled from them.
set(PIXANTO_MAINTAINER "Pixanto developers <pixanto@example.org>")
set(PIXANTO_HOMEPAGE "https://pixanto.example.org/")
set(PIXANTO_VENDOR "The Pixanto developers")
# The AppStream component id, in reverse-DNS form of the homepage's domain.
set(PIXANTO_APPSTREAM_ID "org.example.pixanto")

# The releases, newest first, from packaging/changelog.in: each entry's
# version and date. PIXANTO_RELEASE_DATE (YYYY-MM-DD) is that of this
# version; the man pages and the metainfo carry it.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog.in pixanto_changelog_lines ENCODING UTF-8)
set(PIXANTO_RELEASES)
set(pixanto_entry_version)
set(pixanto_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
foreach(line IN LISTS pixanto_changelog_lines)
  if(line MATCHES "^pixanto \\(([^)]+)\\) ")
    set(pixanto_entry_version ${CMAKE_MATCH_1})
  elseif(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    list(FIND pixanto_months ${CMAKE_MATCH_2} month)
    if(month LESS 0 OR NOT pixanto_entry_version)
      message(FATAL_ERROR "packaging/changelog.in: a trailer line out of place: ${line}")
    endif()
    math(EXPR month "${month} + 1")
    if(month LESS 10)
      set(month 0${month})
    endif()
    list(APPEND PIXANTO_RELEASES "${pixanto_entry_version}=${CMAKE_MATCH_3}-${month}-${CMAKE_MATCH_1}")
    set(pixanto_entry_version)
  endif()
endforeach()
set(PIXANTO_RELEASE_DATE)
foreach(release IN LISTS PIXANTO_RELEASES)
  if(release MATCHES "^${PROJECT_VERSION}=(.*)$")
    set(PIXANTO_RELEASE_DATE ${CMAKE_MATCH_1})
  endif()
endforeach()
list(GET PIXANTO_RELEASES 0 pixanto_newest)
if(NOT PIXANTO_RELEASE_DATE OR NOT pixanto_newest MATCHES "^${PROJECT_VERSION}=")
  message(FATAL_ERROR "packaging/changelog.in: the newest entry is not for version ${PROJECT_VERSION}; "
                      "add one with the user-visible changes and its date")
endif()
