# Settings that every target of the project shares, and the functions that declare targets.

set(KV_SANITIZERS "" CACHE STRING "Comma-separated list for -fsanitize")

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_CXX_FLAGS_DEBUG "-g1")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

if(KV_SANITIZERS)
    add_compile_options(-fsanitize=${KV_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${KV_SANITIZERS})
    # An object that crosses the binary interface is not known by its C++ type on the other side.
    add_compile_options(-fno-sanitize=vptr)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()

if(WIN32)
    add_link_options(-static)
endif()

# Gives `target` the project's warnings and include roots.
function(kv_configure target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/src)
endfunction()

# Sets `out` to the sources under the given folders. A `linux/` or `windows/` subfolder counts for that platform only.
function(kv_sources out)
    list(TRANSFORM ARGN APPEND /*.cpp OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${patterns})
    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "(^|/)linux/")
    else()
        list(FILTER sources EXCLUDE REGEX "(^|/)windows/")
    endif()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Declares bin/<target>.dll or .so, which exports only what KV_EXPORT declares and leaves no symbol undefined.
function(kv_loadable_library target)
    add_library(${target} MODULE ${ARGN})
    kv_configure(${target})
    set_target_properties(${target} PROPERTIES PREFIX "")
    if(NOT WIN32)
        target_link_options(${target} PRIVATE
            LINKER:--no-undefined LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/exports.map)
    endif()
endfunction()
