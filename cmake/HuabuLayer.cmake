# SPDX-License-Identifier: GPL-3.0-or-later
# huabu_layer(TARGET NAME): the target's headers are included as
# "NAME/header.h" through an include root of its own that holds only NAME.
# A layer therefore sees its own headers and those of the layers it links,
# and an include that reaches into a layer above it fails to compile.
function(huabu_layer target name)
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${name} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${root})
endfunction()
