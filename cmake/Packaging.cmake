# Installing and packaging the game, and the one place its version comes from.
# Included last from the top-level CMakeLists.txt, once every other target exists.

# ---- version and the packaged-run switch ----
# The project version is the game's version: the title screen, the update check, the
# package and the metainfo all read it from here.
option(KESTAVO_PACKAGED "Save as a packaged run even when run from the project folder" OFF)
set(_kestavo_definitions KESTAVO_VERSION="${PROJECT_VERSION}")
if(KESTAVO_PACKAGED)
    list(APPEND _kestavo_definitions KESTAVO_PACKAGED)
endif()
# Every target of every folder, so no source can see a different version.
function(kestavo_define dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
        get_target_property(type ${t} TYPE)
        if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY)$")
            target_compile_definitions(${t} PRIVATE ${_kestavo_definitions})
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        kestavo_define(${sub})
    endforeach()
endfunction()
kestavo_define(${CMAKE_SOURCE_DIR})
