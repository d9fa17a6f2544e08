# The layers, enforced by the compiler: a library sees the headers of its own folder and of the
# libraries it links, nothing else. Each library's include root is a folder of its own in the
# build holding one link, to its source folder under the same relative path ("framework/db",
# "model", ...), so `#include "model/X.h"` resolves only where the model is linked: the framework
# cannot include the model, the model cannot include the control layer, the control layer cannot
# include the windows or the grid, the import cannot include the windows.
function(zelm_layer target folder)
    set(root ${CMAKE_BINARY_DIR}/layers/${target})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${root}/${folder})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
