// The shared library exports the eleven Sh* functions and nothing else. The
// test reads the dynamic symbol table of the loaded library file itself.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "esslc.h"

namespace {

std::string libraryPath() {
  // dladdr maps the address of ShInitialize back to the file the loader took it from, so the
  // symbols checked belong to the library this process runs. A failed lookup gives an empty path,
  // which the test asserts against.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ShInitialize), &info) == 0 || info.dli_fname == nullptr) return "";
  return info.dli_fname;
}

template <class T>
bool readAt(const std::vector<char>& file, std::size_t offset, T& value) {
  // The offset is compared first because the sizes are unsigned: with an offset past the end, the
  // subtraction would wrap to a huge number and pass the second check.
  if (offset > file.size() || file.size() - offset < sizeof(T)) return false;
  std::memcpy(&value, file.data() + offset, sizeof(T));
  return true;
}

// Names of the defined global and weak symbols of the dynamic symbol table.
std::set<std::string> definedDynamicSymbols(const std::vector<char>& file) {
  std::set<std::string> names;
  Elf64_Ehdr header;
  // Anything but a 64-bit ELF file yields an empty set, so the comparison in the test fails.
  if (!readAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64)
    return names;
  for (std::size_t i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr section;
    if (!readAt(file, header.e_shoff + i * header.e_shentsize, section) || section.sh_type != SHT_DYNSYM) continue;
    Elf64_Shdr strings;
    // sh_link of the symbol section is the index of the section that holds its names.
    if (!readAt(file, header.e_shoff + section.sh_link * header.e_shentsize, strings)) continue;
    for (std::size_t offset = 0; offset + sizeof(Elf64_Sym) <= section.sh_size; offset += sizeof(Elf64_Sym)) {
      Elf64_Sym symbol;
      if (!readAt(file, section.sh_offset + offset, symbol)) break;
      const unsigned binding = ELF64_ST_BIND(symbol.st_info);
      // Undefined entries are imports from elsewhere and local ones are not exported, so both are
      // left out.
      if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) continue;
      if (strings.sh_offset + symbol.st_name >= file.size()) continue;
      names.insert(file.data() + strings.sh_offset + symbol.st_name);
    }
  }
  return names;
}

TEST(ExportedSymbolsTest, ExactlyTheElevenShFunctions) {
  const std::string path = libraryPath();
  ASSERT_FALSE(path.empty());
  std::ifstream stream(path, std::ios::binary);
  ASSERT_TRUE(stream) << path;
  const std::vector<char> file((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());

  const std::set<std::string> expected = {
      "ShInitialize",    "ShFinalize", "ShInitBuiltInResources", "ShConstructCompiler",
      "ShDestruct",      "ShCompile",  "ShGetInfo",              "ShGetInfoLog",
      "ShGetObjectCode", "ShGetActiveAttrib", "ShGetActiveUniform"};
  // Comparing whole sets catches a missing function as well as an additional export.
  EXPECT_EQ(definedDynamicSymbols(file), expected) << path;
}

}  // namespace
