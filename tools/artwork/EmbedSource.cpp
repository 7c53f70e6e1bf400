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
                      std::string& error) {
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
    blobs << "    \".globl thwonk_png_" << symbol << "\\n.hidden thwonk_png_" << symbol << "\\n.balign 16\\n"
          << "thwonk_png_" << symbol << ":\\n.incbin \\\"" << pngPaths[i] << "\\\"\\n\"\n";
    declarations << "extern \"C\" const unsigned char thwonk_png_" << symbol << "[];\n";
  }
  std::ostringstream out;
  out << "// Written by the artwork tool at build time from its table: do not edit.\n"
      << "#include <iterator>\n\n#include \"resources/ImageTable.h\"\n\n"
      << "asm(\".pushsection .rodata\\n\"\n"
      << blobs.str() << "    \".popsection\\n\");\n\n"
      << declarations.str() << "\nnamespace resources {\nnamespace {\n\n"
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
