# Every library the build needs, looked for at configure time. A missing one
# stops the configure step with one line naming the Debian package to install
# (tools/debian-packages.txt lists them all; tools/install-deps.sh installs them).

function(puckvale_missing what package)
  message(FATAL_ERROR "Missing ${what}: install the Debian package ${package} (or run tools/install-deps.sh)")
endfunction()

# pkg-config module MODULE as the imported target PkgConfig::PREFIX.
function(puckvale_require_pkg prefix module package)
  pkg_check_modules(${prefix} QUIET IMPORTED_TARGET GLOBAL ${module})
  if(NOT ${prefix}_FOUND)
    puckvale_missing("${module} (pkg-config)" ${package})
  endif()
endfunction()

find_package(PkgConfig QUIET)
if(NOT PkgConfig_FOUND)
  puckvale_missing("pkg-config" pkg-config)
endif()

find_package(Qt6 QUIET COMPONENTS Core Gui Widgets)
if(NOT Qt6_FOUND OR NOT TARGET Qt6::Widgets)
  puckvale_missing("Qt 6 Widgets" qt6-base-dev)
endif()

puckvale_require_pkg(SDL2 sdl2 libsdl2-dev)
puckvale_require_pkg(FLUIDSYNTH fluidsynth libfluidsynth-dev)
puckvale_require_pkg(PNG libpng libpng-dev)

# libcurl is opened with dlopen at run time; only its headers are needed here.
find_path(CURL_INCLUDE_DIR curl/curl.h)
if(NOT CURL_INCLUDE_DIR)
  puckvale_missing("libcurl's headers (curl/curl.h)" libcurl4-openssl-dev)
endif()

find_package(GTest QUIET)
if(NOT GTest_FOUND)
  puckvale_missing("GoogleTest" "libgtest-dev libgmock-dev")
endif()
find_package(Threads REQUIRED)

# The score server and the tests' servers.
puckvale_require_pkg(HTTPLIB cpp-httplib libcpp-httplib-dev)
puckvale_require_pkg(SQLITE3 sqlite3 libsqlite3-dev)
puckvale_require_pkg(LIBPQ libpq libpq-dev)
puckvale_require_pkg(SODIUM libsodium libsodium-dev)

if(PUCKVALE_BENCH)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    puckvale_missing("Google Benchmark" libbenchmark-dev)
  endif()
endif()
