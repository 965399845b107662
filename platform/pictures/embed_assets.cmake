# Writes OUTPUT, a C++ source holding every file of FILES (separated by "|")
# as a byte array, looked up by its file name through embedded_asset().

string(REPLACE "|" ";" files "${FILES}")

set(arrays "")
set(entries "")
set(n 0)
foreach(file IN LISTS files)
  if(file STREQUAL "")
    continue()
  endif()
  get_filename_component(name "${file}" NAME)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  if(size EQUAL 0)
    set(bytes "0")
  else()
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){24})" "\\1\n    " bytes "${bytes}")
  endif()
  string(APPEND arrays "const uint8_t kAsset${n}[] = {\n    ${bytes}\n};\n\n")
  string(APPEND entries "    Entry{\"${name}\", std::span<const uint8_t>(kAsset${n}, ${size})},\n")
  math(EXPR n "${n} + 1")
endforeach()

set(content "// Made by embed_assets.cmake from the files of assets/; edits are lost.
#include \"platform/pictures/embedded.h\"

#include <array>

namespace chompalot {

namespace {

struct Entry {
    std::string_view name;
    std::span<const uint8_t> bytes;
};

${arrays}const std::array<Entry, ${n}> kAssets = {{
${entries}}};

} // namespace

std::span<const uint8_t> embedded_asset(std::string_view name)
{
    for (const Entry& entry : kAssets)
        if (entry.name == name)
            return entry.bytes;
    return {};
}

} // namespace chompalot
")

file(WRITE "${OUTPUT}" "${content}")
