# Installing the game: `cmake --install BUILD [--prefix DIR]` puts in place
#   bin/emberwild, bin/emberwild-save                 the game and the save tool
#   share/emberwild/                                  its assets (block models)
#   share/applications/emberwild.desktop              the desktop entry
#   share/icons/hicolor/SIZExSIZE/apps/emberwild.png  the icon, painted at build time
#   share/doc/emberwild/README.md
# and `cpack -G DEB` in the build folder makes a Debian package of the same files under /usr.
# The installed game finds its assets beside its binary (../share/emberwild, see
# worldgen/ModelLoader.cpp and inventory/items/ItemCatalogue.cpp); a game run from the build
# folder uses the source tree's.
include(GNUInstallDirs)

set(EW_INSTALL_ASSET_DIR ${CMAKE_INSTALL_DATADIR}/emberwild)
file(RELATIVE_PATH ew_assets_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/emberwild)
target_compile_definitions(emberwild_worldgen PRIVATE EW_INSTALLED_ASSETS="${ew_assets_from_bin}")
target_compile_definitions(emberwild_inventory_items PRIVATE EW_INSTALLED_ASSETS="${ew_assets_from_bin}")

install(TARGETS emberwild-save RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${EW_ASSET_DIR}/ DESTINATION ${EW_INSTALL_ASSET_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/emberwild)

# the icon at the sizes icon themes look for
set(ew_icon_files "")
foreach(size IN ITEMS 48 64 128 256)
  set(icon ${CMAKE_BINARY_DIR}/icons/emberwild-${size}.png)
  add_custom_command(OUTPUT ${icon}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
                     COMMAND emberwild-icon ${icon} ${size}
                     DEPENDS emberwild-icon
                     COMMENT "Painting the ${size} pixel icon" VERBATIM)
  list(APPEND ew_icon_files ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME emberwild.png)
endforeach()
add_custom_target(emberwild_icons ALL DEPENDS ${ew_icon_files})

# the desktop entry (freedesktop.org desktop entry format, version 1.5)
set(ew_desktop ${CMAKE_BINARY_DIR}/emberwild.desktop)
file(WRITE ${ew_desktop} "[Desktop Entry]
Type=Application
Version=1.5
Name=Emberwild
GenericName=Voxel sandbox game
GenericName[zh_CN]=方块世界沙盒游戏
Comment=Build in an endless block world and ride dragons through the air
Comment[zh_CN]=方块世界 · 与龙同行
Exec=emberwild
Icon=emberwild
Terminal=false
Categories=Game;Simulation;
Keywords=voxel;blocks;sandbox;dragons;
Keywords[zh_CN]=方块;沙盒;龙;
")
install(FILES ${ew_desktop} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# the Debian package
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME emberwild)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "voxel sandbox game with dragons")
set(CPACK_PACKAGE_DESCRIPTION "An endless block world generated from noise, block editing with shaped blocks, fire,
day and night, and dragons that grow happy through care and can be ridden through the air.")
set(CPACK_PACKAGE_CONTACT "Emberwild maintainers <maintainers@emberwild.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# the linked libraries from dpkg-shlibdeps; OpenGL is opened at run time through libepoxy, and the
# interface's Chinese font is a file the game reads
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, fonts-wqy-microhei")
include(CPack)

# the install itself, into a temporary prefix: the files are in place and the installed game runs
# and finds its assets there
if(EW_BUILD_TESTS)
  add_test(NAME install_into_prefix
           COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_BINARY_DIR}/install-test
                   -P ${CMAKE_SOURCE_DIR}/tests/install/InstallCheck.cmake)
  set_tests_properties(install_into_prefix PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" TIMEOUT 300)
endif()
