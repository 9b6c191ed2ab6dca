# The Debian package of the installation, made by CPack's DEB generator (scripts/package):
# the programs in /usr/games, the demo game and the terminal description in
# /usr/share/stormhallow, the manual pages and the guide, with the copyright, the Debian
# changelog and the libraries the programs need, as Debian's policy has them.
set(CPACK_PACKAGE_NAME stormhallow)
set(CPACK_PACKAGE_VENDOR "The Stormhallow developers")
set(STORMHALLOW_PACKAGE_MAINTAINER "The Stormhallow developers <stormhallow@example.org>"
    CACHE STRING "The Maintainer of the Debian package: a name and an address")
set(CPACK_PACKAGE_CONTACT ${STORMHALLOW_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fantasy role-playing door game for bulletin boards")
# The extended description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Stormhallow is a text-mode fantasy role-playing game that a bulletin-board
host (WWIV, Synchronet, Mystic, ENiGMA½) runs as a door: each run is one
caller's visit, and all callers share one roster of 30 heroes, who fight
monsters and each other, trade, bank and gamble.
.
The package holds the game, its installation checker, the score bulletins,
the sysop's commands, the balance report and the command of a league of
boards over FTN mail, with a demo game to copy and the sysop's guide.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS binkd)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/stage.cmake)
include(CPack)
