# Writes the service worker (sw.js) for the site in SITE: the build's version is a digest of
# every file it serves, each file listed with its own digest. Run by cmake -P with SITE, SOURCE
# (sw.js.in) and LISTS, a file that sets FILES (the files fetched at once) and LATER (the ones
# fetched when needed), both paths under SITE.
cmake_minimum_required(VERSION 3.20)
include(${LISTS})
set(all "")
set(entries "")
foreach(name IN LISTS FILES)
    file(SHA256 "${SITE}/${name}" digest)
    string(APPEND SITE_FILES "    '${name}': '${digest}',\n")
    string(APPEND all "${name}${digest}")
endforeach()
set(SITE_LATER "")
foreach(name IN LISTS LATER)
    file(SHA256 "${SITE}/${name}" digest)
    string(APPEND SITE_LATER "    '${name}': '${digest}',\n")
    string(APPEND all "${name}${digest}")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING "${version}" 0 16 SITE_VERSION)
configure_file(${SOURCE} ${SITE}/sw.js @ONLY)
