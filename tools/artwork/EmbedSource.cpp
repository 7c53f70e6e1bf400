#include "tools/artwork/EmbedSource.h"

#include <fstream>
#include <map>
#include <sstream>

namespace artwork {
namespace {

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// An id list and its length (the array holds one spare entry, so that it is never empty).
void WriteIdList(std::ostringstream& out, const char* name, const std::vector<ArtworkRow>& rows, bool vst3) {
  out << "const int " << name << "[] = {";
  size_t n = 0;
  for (const ArtworkRow& row : rows) {
    if (vst3 ? !row.vst3 : !row.vst2) continue;
    out << (n++ % 12 == 0 ? "\n    " : " ") << row.id << ",";
  }
  out << "\n    0};\nconstexpr std::size_t " << name << "Count = " << n << ";\n";
}

}  // namespace

bool WriteEmbedSource(const std::string& path, const std::vector<ArtworkRow>& rows,
                      const std::vector<std::string>& pngPaths, const std::vector<size_t>& pngSizes,
                      std::string& error, ObjectFormat format) {
  // ELF: hidden symbols in .rodata. PE: .rdata, and the C name of a symbol, which 32-bit Windows
  // spells with a leading underscore (the compiler's __USER_LABEL_PREFIX__).
  const bool pe = format == ObjectFormat::kPe;
  auto label = [pe](int symbol) {
    const std::string name = "thwonk_png_" + std::to_string(symbol);
    return pe ? "\" THWONK_LABEL(" + name + ") \"" : name;
  };
  // One symbol per file; the assembler copies each file's bytes into read-only data.
  std::map<std::string, int> symbolOf;
  for (const std::string& png : pngPaths) {
    if (png.find_first_of("\"\\\n") != std::string::npos) {
      error = "cannot embed " + png + ": its path holds a quote, backslash or line break";
      return false;
    }
  }
  std::ostringstream blobs, declarations;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (symbolOf.count(rows[i].fileName)) continue;
    const int symbol = static_cast<int>(symbolOf.size());
    symbolOf[rows[i].fileName] = symbol;
    blobs << "    \".globl " << label(symbol) << "\\n";
    if (!pe) blobs << ".hidden " << label(symbol) << "\\n";
    blobs << ".balign 16\\n" << label(symbol) << ":\\n.incbin \\\"" << pngPaths[i] << "\\\"\\n\"\n";
    declarations << "extern \"C\" const unsigned char thwonk_png_" << symbol << "[];\n";
  }
  std::ostringstream out;
  out << "// Written by the artwork tool at build time from its table: do not edit.\n"
      << "#include <iterator>\n\n#include \"resources/ImageTable.h\"\n\n";
  if (pe) {
    out << "#define THWONK_LABEL2(prefix, name) #prefix #name\n"
        << "#define THWONK_LABEL1(prefix, name) THWONK_LABEL2(prefix, name)\n"
        << "#define THWONK_LABEL(name) THWONK_LABEL1(__USER_LABEL_PREFIX__, name)\n\n";
  }
  out << (pe ? "asm(\".section .rdata,\\\"dr\\\"\\n\"\n" : "asm(\".pushsection .rodata\\n\"\n") << blobs.str()
      << (pe ? "    \".text\\n\");\n\n" : "    \".popsection\\n\");\n\n") << declarations.str()
      << "\nnamespace resources {\nnamespace {\n\n"
      << "const ImageResource kImages[] = {\n";
  for (size_t i = 0; i < rows.size(); ++i) {
    out << "    {" << rows[i].id << ", " << Quoted(rows[i].fileName) << ", " << rows[i].frames
        << ", thwonk_png_" << symbolOf[rows[i].fileName] << ", " << pngSizes[i] << "},\n";
  }
  out << "};\n\n";
  WriteIdList(out, "kVst3Ids", rows, true);
  WriteIdList(out, "kVst2Ids", rows, false);
  out << "\n}  // namespace\n\n"
      << "const ImageTable kImageTable{kImages, std::size(kImages), kVst3Ids, kVst3IdsCount, kVst2Ids, "
         "kVst2IdsCount};\n\n"
      << "}  // namespace resources\n";
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << out.str();
  if (!file.flush()) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace artwork
