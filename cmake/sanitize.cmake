# Compiler and linker flags of the sanitizer build: AddressSanitizer and UndefinedBehaviorSanitizer
# on every target, any report fatal, and libFuzzer coverage so that the same objects serve the fuzz targets.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "LEXORIA_SANITIZE needs clang (configure with CXX=clang++)")
endif()

set(LEXORIA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
# -O1 keeps the instrumented tests fast; warnings stay visible but do not fail this build
# (the normal build and `make lint` judge them).
add_compile_options(${LEXORIA_SANITIZER_FLAGS} -fsanitize=fuzzer-no-link -O1 -Wno-error)
add_link_options(${LEXORIA_SANITIZER_FLAGS})
