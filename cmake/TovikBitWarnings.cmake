# Warnings every target of this project compiles with.
add_compile_options(-Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow)
if(TOVIKBIT_WERROR)
  add_compile_options(-Werror)
endif()
