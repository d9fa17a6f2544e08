# The version's one home is debian/changelog's first line, in Debian's form: an epoch, "~", "+"
# and a revision are read; anything else stops the configure in plain words. Sets
# ZELM_VERSION_DEBIAN (as the package says it) and ZELM_VERSION_NUMERIC (the upstream's leading
# numbers, for project()). Run as a script (cmake -DCHANGELOG=FILE -P ZelmVersion.cmake) it prints
# both, for the tests.
function(zelm_read_version changelog)
    file(STRINGS "${changelog}" top LIMIT_COUNT 1)
    set(re "^zelm \\(([0-9]+:)?([0-9][A-Za-z0-9.+~]*)(-[A-Za-z0-9.+~]+)?\\) ")
    if(NOT top MATCHES "${re}")
        message(FATAL_ERROR "La prima riga di ${changelog} non ha una versione leggibile (attesa: "
                            "\"zelm (1.2.3) bookworm; urgency=medium\"; epoca, ~, + e revisione "
                            "ammessi): \"${top}\"")
    endif()
    string(REGEX MATCH "^[0-9]+(\\.[0-9]+)*" numeric "${CMAKE_MATCH_2}")
    string(REGEX REPLACE "^zelm \\(([^)]*)\\).*" "\\1" debian "${top}")
    set(ZELM_VERSION_DEBIAN "${debian}" PARENT_SCOPE)
    set(ZELM_VERSION_NUMERIC "${numeric}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    zelm_read_version("${CHANGELOG}")
    message(STATUS "debian=${ZELM_VERSION_DEBIAN} numeric=${ZELM_VERSION_NUMERIC}")
endif()
