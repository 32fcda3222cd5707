# The libraries the runtime builds on, shared by the main build and the fuzz build.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
find_package(nlohmann_json REQUIRED)
find_package(glm REQUIRED)
find_package(Threads REQUIRED)

# Everything the runtime links, in one target (the browser build defines its own in web.cmake).
add_library(slingshot_platform INTERFACE)
target_link_libraries(slingshot_platform INTERFACE PkgConfig::BULLET PkgConfig::SDL2 PkgConfig::EPOXY
  PkgConfig::OPENAL PkgConfig::SQLITE3 nlohmann_json::nlohmann_json glm::glm stb Threads::Threads)
