# The browser build (emcmake cmake): the same runtime and game, linked against SDL2, Bullet and SQLite
# built for WebAssembly by tools/bootstrap-web, and the header-only libraries of the Debian packages.
set(SLINGSHOT_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "Libraries built for the browser")
set(WEB_DEPS "${SLINGSHOT_WEB_DEPS}")
foreach(lib sdl2/lib/libSDL2.a bullet/lib/libbullet.a sqlite/lib/libsqlite3.a include/nlohmann)
  if(NOT EXISTS "${WEB_DEPS}/${lib}")
    message(FATAL_ERROR "${WEB_DEPS}/${lib} is missing: run tools/bootstrap-web first")
  endif()
endforeach()

# Wasm exceptions: the code throws and catches, and native unwinding is far cheaper than the JavaScript kind.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

add_library(stb STATIC ${CMAKE_SOURCE_DIR}/cmake/stb_implementation.c)
target_include_directories(stb PUBLIC "${WEB_DEPS}/include/stb")
target_compile_options(stb PRIVATE -w)

add_library(slingshot_platform INTERFACE)
target_include_directories(slingshot_platform SYSTEM INTERFACE "${CMAKE_SOURCE_DIR}/cmake/web-compat"
  "${WEB_DEPS}/sdl2/include/SDL2"
  "${WEB_DEPS}/bullet/include" "${WEB_DEPS}/sqlite/include" "${WEB_DEPS}/include")
target_link_libraries(slingshot_platform INTERFACE stb "${WEB_DEPS}/sdl2/lib/libSDL2.a"
  "${WEB_DEPS}/bullet/lib/libbullet.a" "${WEB_DEPS}/sqlite/lib/libsqlite3.a")
target_link_options(slingshot_platform INTERFACE -sUSE_WEBGL2=1 -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2 -lopenal -lidbfs.js)
