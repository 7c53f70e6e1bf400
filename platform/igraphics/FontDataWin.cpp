// The built-in font and its licence, taken into the library when it is built (a read-only section of
// a PE file; 32-bit Windows names C symbols with a leading underscore).
#include <cstddef>

#ifndef THWONK_FONT_FILE
#error "THWONK_FONT_FILE names the font file to build in"
#endif

#define THWONK_STRINGIFY2(x) #x
#define THWONK_STRINGIFY(x) THWONK_STRINGIFY2(x)

#define THWONK_SYMBOL2(prefix, name) #prefix #name
#define THWONK_SYMBOL1(prefix, name) THWONK_SYMBOL2(prefix, name)
#define THWONK_SYMBOL(name) THWONK_SYMBOL1(__USER_LABEL_PREFIX__, name)

asm(".section .rdata,\"dr\"\n"
    ".balign 16\n"
    ".globl " THWONK_SYMBOL(thwonk_font_data) "\n" THWONK_SYMBOL(thwonk_font_data) ":\n"
    ".incbin \"" THWONK_STRINGIFY(THWONK_FONT_FILE) "\"\n"
    ".globl " THWONK_SYMBOL(thwonk_font_end) "\n" THWONK_SYMBOL(thwonk_font_end) ":\n"
    ".globl " THWONK_SYMBOL(thwonk_font_licence) "\n" THWONK_SYMBOL(thwonk_font_licence) ":\n"
    ".incbin \"" THWONK_STRINGIFY(THWONK_FONT_LICENCE) "\"\n"
    ".byte 0\n"
    ".text\n");
