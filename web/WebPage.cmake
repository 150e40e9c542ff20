# The game as a web page: hillhaul.js + hillhaul.wasm + hillhaul.data (the art and the font), and the
# page's own files beside them in site/ (tools/web build).
add_executable(hillhaul ${CMAKE_SOURCE_DIR}/src/app/WebMain.cpp)
target_link_libraries(hillhaul PRIVATE hillhaul_app)
get_filename_component(hillhaul_font_name ${HILLHAUL_FONT} NAME)
target_link_options(hillhaul PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=callMain
    # Browsers start sound only after a gesture: SDL resumes its audio on the first touch or key.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json
    -sMIN_WEBGL_VERSION=1
    -sMAX_WEBGL_VERSION=2
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${HILLHAUL_FONT}@/fonts/${hillhaul_font_name}")
set_target_properties(hillhaul PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site SUFFIX .js)
set_property(TARGET hillhaul APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/assets)
