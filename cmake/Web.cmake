# The game for phone browsers (emcmake; scripts/web drives it): the same
# libraries as the desktop plus platform/web (its ba_module line is in
# CMakeLists.txt) and app/web_main.cpp, linked into buffarena.js/.wasm
# with the assets and fonts in buffarena.data, then packed with the page,
# manifest, icons and service worker into BA_WEB_SITE_DIR.
set(BA_WEB_SITE_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the playable site is written")
set(BA_WEB_DIR ${PROJECT_SOURCE_DIR}/platform/web)

# The fonts the game draws with, as on the desktop (BUFFARENA_FONT /
# BUFFARENA_FONT_BOLD, else DejaVu Sans from fonts-dejavu-core and, for bold
# text, the display face Bebas Neue Bold from fonts-bebas-neue: 100 KB).
set(BA_WEB_FONT "$ENV{BUFFARENA_FONT}")
set(BA_WEB_FONT_BOLD "$ENV{BUFFARENA_FONT_BOLD}")
if(NOT BA_WEB_FONT)
  set(BA_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
endif()
if(NOT BA_WEB_FONT_BOLD)
  set(BA_WEB_FONT_BOLD /usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf)
endif()
foreach(font ${BA_WEB_FONT} ${BA_WEB_FONT_BOLD})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "Font ${font} not found: install fonts-dejavu-core and fonts-bebas-neue or set BUFFARENA_FONT / BUFFARENA_FONT_BOLD")
  endif()
endforeach()

# The fonts cut to the characters the game shows (platform/web/subset_fonts.py
# with Debian's python3-fonttools): about a tenth of their size, most of the
# download otherwise. The Python that has fontTools (and brotli, for
# pack_site.py) is looked for, as a
# pyenv or venv python3 first on the PATH may not see Debian's modules.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(BA_WEB_PYTHON "")
foreach(py ${Python3_EXECUTABLE} python3 /usr/bin/python3)
  execute_process(COMMAND ${py} -c "import fontTools.subset, brotli" RESULT_VARIABLE bad OUTPUT_QUIET ERROR_QUIET)
  if(bad EQUAL 0)
    set(BA_WEB_PYTHON ${py})
    break()
  endif()
endforeach()
if(NOT BA_WEB_PYTHON)
  message(FATAL_ERROR "No Python with fontTools and brotli for the web build (fonts cut, files precompressed): install python3-fonttools python3-brotli (scripts/web does)")
endif()
file(GLOB_RECURSE BA_WEB_TEXTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.json
     ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)
set(BA_WEB_FONT_OUT ${CMAKE_BINARY_DIR}/fonts/DejaVuSans.ttf)
set(BA_WEB_FONT_BOLD_OUT ${CMAKE_BINARY_DIR}/fonts/Display-Bold.otf)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fonts)
add_custom_command(OUTPUT ${BA_WEB_FONT_OUT} ${BA_WEB_FONT_BOLD_OUT}
  COMMAND ${BA_WEB_PYTHON} -B ${BA_WEB_DIR}/subset_fonts.py --text ${BA_WEB_TEXTS}
          --font ${BA_WEB_FONT} ${BA_WEB_FONT_OUT} --font ${BA_WEB_FONT_BOLD} ${BA_WEB_FONT_BOLD_OUT}
  DEPENDS ${BA_WEB_DIR}/subset_fonts.py ${BA_WEB_FONT} ${BA_WEB_FONT_BOLD} ${BA_WEB_TEXTS}
  COMMENT "Cutting the fonts to the game's characters" VERBATIM)
add_custom_target(web_fonts DEPENDS ${BA_WEB_FONT_OUT} ${BA_WEB_FONT_BOLD_OUT})

# The packed assets' tuning hash, which the page's replays carry.
file(GLOB_RECURSE BA_WEB_TUNING CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.json)
set(BA_WEB_TUNING_OUT ${CMAKE_BINARY_DIR}/generated/platform/web/tuning_hash_value.h)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated/platform/web)
add_custom_command(OUTPUT ${BA_WEB_TUNING_OUT}
  COMMAND ${BA_WEB_PYTHON} -B ${BA_WEB_DIR}/tuning_hash.py ${PROJECT_SOURCE_DIR}/assets ${BA_WEB_TUNING_OUT}
  DEPENDS ${BA_WEB_DIR}/tuning_hash.py ${BA_WEB_TUNING}
  COMMENT "Hashing the tuning data of the packed assets" VERBATIM)
add_custom_target(web_tuning_hash DEPENDS ${BA_WEB_TUNING_OUT})
add_dependencies(platform_web web_tuning_hash)
target_include_directories(platform_web PRIVATE ${CMAKE_BINARY_DIR}/generated)

add_executable(buffarena_web ${PROJECT_SOURCE_DIR}/app/web_main.cpp)
set_target_properties(buffarena_web PROPERTIES OUTPUT_NAME buffarena SUFFIX ".js")
target_link_libraries(buffarena_web PRIVATE platform_web)
add_dependencies(buffarena_web web_fonts)
ba_target_defaults(buffarena_web)

file(GLOB_RECURSE BA_WEB_ASSETS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
target_link_options(buffarena_web PRIVATE
  # Code size over speed at link time (binaryen): the download is most of a
  # phone's wait, and the frame has time to spare.
  -Oz
  -sALLOW_MEMORY_GROWTH=1
  # The small allocator (3 KB less to download): a match allocates nothing
  # per frame, so the general one's speed on many small blocks buys nothing.
  -sMALLOC=emmalloc
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_ba_web_status,_ba_web_set_turned,_ba_web_text_input,_ba_web_text_focus,_ba_web_text_value,_ba_web_analytics_answer,_ba_web_storage_answer,_ba_web_download_replay
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  "SHELL:--js-library ${BA_WEB_DIR}/page_library.js"
  "SHELL:--pre-js ${BA_WEB_DIR}/data_folder.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${BA_WEB_FONT_OUT}@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${BA_WEB_FONT_BOLD_OUT}@/fonts/Display-Bold.otf")
set_property(TARGET buffarena_web APPEND PROPERTY LINK_DEPENDS
  ${BA_WEB_DIR}/data_folder.js ${BA_WEB_DIR}/page_library.js ${BA_WEB_ASSETS} ${BA_WEB_FONT_OUT} ${BA_WEB_FONT_BOLD_OUT})

file(GLOB BA_WEB_SHELL CONFIGURE_DEPENDS ${BA_WEB_DIR}/shell/*)
add_custom_target(web_site ALL
  COMMAND ${BA_WEB_PYTHON} -B ${BA_WEB_DIR}/pack_site.py --game $<TARGET_FILE_DIR:buffarena_web>
          --shell ${BA_WEB_DIR}/shell --out ${BA_WEB_SITE_DIR}
  DEPENDS buffarena_web ${BA_WEB_SHELL} ${BA_WEB_DIR}/pack_site.py
  COMMENT "Packing the site into ${BA_WEB_SITE_DIR}")
