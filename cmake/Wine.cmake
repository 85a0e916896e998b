# Test executables run under Wine through a wrapper with a prefix of this build.
find_program(WINE_PROGRAM NAMES wine wine64 REQUIRED)
find_program(WINE_BOOT NAMES wineboot REQUIRED)
# Wine's own fonts, which the wrapper links into the prefix (see wine-run.in).
find_path(WINE_FONT_DIR marlett.ttf PATHS /usr/share/wine/fonts /opt/wine-stable/share/wine/fonts
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
