# SPDX-License-Identifier: GPL-3.0-or-later
# Build speed, without changing what is built: the compiler cache, the linker and precompiled headers.

# The compiler cache lives outside the clone (ccache's own folder, or cache_dir in /etc/ccache.conf), so a fresh
# clone reuses what an earlier build on the machine made. Paths inside the checkout are hashed relative to it
# and the working folder is left out of the hash, so clones in different folders share their hits; the
# sloppiness lets objects built with a precompiled header be cached. Qt Test defines its test's source and
# build folders on every test program's command line, for QFINDTESTDATA, which the tests do not use: those two
# are left out of the hash too. A plain `ccache` launcher given on the command line gets the same settings.
if(QUILLON_CCACHE)
    find_program(QUILLON_CCACHE_PROGRAM ccache)
    set(launcher_name "")
    if(CMAKE_CXX_COMPILER_LAUNCHER)
        get_filename_component(launcher_name "${CMAKE_CXX_COMPILER_LAUNCHER}" NAME)
    endif()
    if(QUILLON_CCACHE_PROGRAM AND (NOT CMAKE_CXX_COMPILER_LAUNCHER OR launcher_name STREQUAL "ccache"))
        set(CMAKE_CXX_COMPILER_LAUNCHER
            env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1
            CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
            "CCACHE_IGNOREOPTIONS=-DQT_TESTCASE_BUILDDIR=* -DQT_TESTCASE_SOURCEDIR=*"
            "${QUILLON_CCACHE_PROGRAM}")
    endif()
endif()

# lld links the test programs and their debug information several times faster than the default linker.
if(QUILLON_LLD)
    find_program(QUILLON_LLD_PROGRAM ld.lld)
    if(QUILLON_LLD_PROGRAM)
        add_link_options(-fuse-ld=lld)
    endif()
endif()

# quillon_precompile_headers(TARGET): the Qt headers most windows and window tests include. Only Qt's headers:
# no header of the project is seen where it is not included. The Qt-free core has none, as GCC 12 then
# reports its false -Warray-bounds and -Wrestrict from inside std::string again, which it otherwise keeps
# quiet as they lie in a system header.
function(quillon_precompile_headers target)
    if(QUILLON_PCH)
        target_precompile_headers(${target} PRIVATE <QApplication> <QCheckBox> <QComboBox> <QDialog>
            <QGridLayout> <QHBoxLayout> <QLabel> <QLineEdit> <QListWidget> <QMenu> <QMenuBar> <QMouseEvent>
            <QPushButton> <QSlider> <QString> <QTimer> <QVBoxLayout> <QWidget>)
    endif()
endfunction()
if(QUILLON_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Clang stamps its precompiled header with the headers' times, which a fresh clone changes; without the
    # stamp a cached header stays usable.
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

# quillon_windows_optimisation(TARGET): GCC 12 at -O3 reports a false -Wstringop-overflow inside std::string
# (char_traits' memcpy) wherever Qt's headers come through the precompiled header, which hides that they are
# system headers. The windows and their tests build at -O2 there; the Qt-free core keeps -O3, whose warnings
# CI wants to see.
function(quillon_windows_optimisation target)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O2>)
    endif()
endfunction()
