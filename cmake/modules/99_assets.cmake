# `assets` builds the whole asset tree; the game and the tests depend on it.
add_custom_target(assets ALL)
# The browser build takes a desktop build's finished tree and has no content tools of its own.
if(NOT EMSCRIPTEN)
    add_dependencies(assets zorvel_art_assets zorvel_content_assets)
endif()
add_dependencies(zorvel assets)
get_property(zorvel_all_tests GLOBAL PROPERTY ZORVEL_TESTS)
foreach(t IN LISTS zorvel_all_tests)
    add_dependencies(${t} assets)
endforeach()
