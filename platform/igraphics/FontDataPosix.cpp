// The built-in font and its licence, taken into the library when it is built (ELF sections; for
// Windows' PE files FontDataWin.cpp).
#include <cstddef>

#ifndef THWONK_FONT_FILE
#error "THWONK_FONT_FILE names the font file to build in"
#endif

#define THWONK_STRINGIFY2(x) #x
#define THWONK_STRINGIFY(x) THWONK_STRINGIFY2(x)

asm(".section .rodata\n"
    ".balign 16\n"
    ".hidden thwonk_font_data\n"
    ".globl thwonk_font_data\n"
    "thwonk_font_data:\n"
    ".incbin \"" THWONK_STRINGIFY(THWONK_FONT_FILE) "\"\n"
    ".hidden thwonk_font_end\n"
    ".globl thwonk_font_end\n"
    "thwonk_font_end:\n"
    ".hidden thwonk_font_licence\n"
    ".globl thwonk_font_licence\n"
    "thwonk_font_licence:\n"
    ".incbin \"" THWONK_STRINGIFY(THWONK_FONT_LICENCE) "\"\n"
    ".byte 0\n"
    ".previous\n");
