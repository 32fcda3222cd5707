# The page: slingshot.js + slingshot.wasm + slingshot.data (the scenes and the font) beside the project's
# own index.html and its script (emcc's .html output is not used).
set(SLINGSHOT_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page is written")
set(FONT_DIR /usr/share/fonts/truetype/dejavu)
add_executable(slingshot src/app/web_main.cpp ${WEB_APP_SOURCES} $<TARGET_OBJECTS:slingshot_app>)
target_link_libraries(slingshot PRIVATE slingshot_all)
set_target_properties(slingshot PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${SLINGSHOT_WEB_OUT}")
target_link_options(slingshot PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sFORCE_FILESYSTEM=1 "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain','addRunDependency','removeRunDependency']"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${FONT_DIR}/DejaVuSans.ttf@${FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${FONT_DIR}/DejaVuSans-Bold.ttf@${FONT_DIR}/DejaVuSans-Bold.ttf")
# Relinks when a scene changes, so the packed assets are never stale.
file(GLOB_RECURSE WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET slingshot APPEND PROPERTY LINK_DEPENDS ${WEB_ASSETS})
set(PAGE_FILES)
foreach(file index.html slingshot-page.js)
  add_custom_command(OUTPUT "${SLINGSHOT_WEB_OUT}/${file}"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/${file}" "${SLINGSHOT_WEB_OUT}/${file}"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/${file}")
  list(APPEND PAGE_FILES "${SLINGSHOT_WEB_OUT}/${file}")
endforeach()
add_custom_target(slingshot_page ALL DEPENDS ${PAGE_FILES})
