# Every outside dependency of the build, found once. All come from Debian packages
# (see tools/install-packages.sh); targets below link the imported targets only.

find_package(Threads REQUIRED)
find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets Network Test)
find_package(XercesC 3.2 REQUIRED)          # CMake's FindXercesC -> XercesC::XercesC
find_package(ZLIB REQUIRED)                 # -> ZLIB::ZLIB
find_package(TIFF REQUIRED)                 # -> TIFF::TIFF
find_package(Boost 1.74 REQUIRED COMPONENTS filesystem thread)
find_package(CLI11 2.1 REQUIRED CONFIG)     # -> CLI11::CLI11 (header only)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)  # -> nlohmann_json::nlohmann_json (header only)

# Little CMS 2 and duktape ship no CMake package, only pkg-config files.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LCMS2 REQUIRED IMPORTED_TARGET lcms2)
pkg_check_modules(DUKTAPE REQUIRED IMPORTED_TARGET duktape)

if(ORV_BUILD_TESTS)
  find_package(GTest REQUIRED)              # -> GTest::gtest, GTest::gmock
endif()
if(ORV_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)          # -> benchmark::benchmark
endif()
